#pragma once

#include <QString>

class QIODevice;

// Copies the raster records out of what the Vexa driver wrote for one section: every line that
// begins with "Q" passes byte for byte, with its CR LF; a "^Q<n>," command gives the section
// length n, from which a section without records gets filler lines "Q<i>,0,0" for
// i < n / 25.4; comments in angle brackets and all other lines are dropped. An empty line ends
// nothing but itself, a command without a comma ends at its line, and n is bounded, so damaged
// driver output cannot swallow records or ask for unbounded filler. Returns false when writing
// to `target` fails.
bool appendPrinterRecords(QIODevice &source, QIODevice &target);
// The same for a file; a file that cannot be opened contributes nothing and is not an error.
bool appendPrinterRecords(const QString &path, QIODevice &target);

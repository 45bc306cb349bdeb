#include "tablefile.h"

#include <QFileInfo>

namespace TableFile {

Kind kindOf(const QString &path)
{
    // Only the file name counts: a folder named "x.csv.d" holds workbooks too.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(u"csv", Qt::CaseInsensitive) == 0)
        return Kind::Csv;
    if (suffix.compare(u"xlsx", Qt::CaseInsensitive) == 0)
        return Kind::Xlsx;
    return Kind::Xls;
}

} // namespace TableFile

#pragma once

#include "export/posterexporter.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// Asks where to export a poster and how: the file, its type (PDF, PNG or SVG, which follows the
// file's extension and sets it) and, for a PNG, the resolution.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int minimumDotsPerInch = 72;
    static constexpr int maximumDotsPerInch = 600;

    explicit ExportDialog(const QString &suggestedPath, QWidget *parent = nullptr);

    // The chosen file, ending in the extension of the chosen type.
    QString path() const;
    PosterExporter::Format format() const;
    int dotsPerInch() const;

private:
    void browse();
    void followPath();
    void followFormat();
    static QString extensionOf(PosterExporter::Format format);

    QLineEdit *m_pathEdit;
    QComboBox *m_formatBox;
    QSpinBox *m_resolutionBox;
    QDialogButtonBox *m_buttons;
};

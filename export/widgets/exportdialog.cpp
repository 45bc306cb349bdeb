/*
 * Builds a form of a path edit with a Browse button, a type box and a resolution box, and keeps
 * the file's extension and the chosen type in step. Editing the path runs followPath, which picks
 * the type from a known extension. Changing the type runs followFormat, which swaps that
 * extension. Each blocks the other widget's signals while it writes, so neither change sets off
 * the other. The resolution box is enabled only for PNG. OK is enabled only while the trimmed path
 * is non-empty. path() adds the type's extension when the typed name lacks it.
 */
#include "exportdialog.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

ExportDialog::ExportDialog(const QString &suggestedPath, QWidget *parent)
    : QDialog(parent)
    , m_pathEdit(new QLineEdit(this))
    , m_formatBox(new QComboBox(this))
    , m_resolutionBox(new QSpinBox(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Export"));

    m_pathEdit->setObjectName(QStringLiteral("pathEdit"));
    m_pathEdit->setMinimumWidth(360);
    auto *browseButton = new QPushButton(tr("Browse..."), this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pathEdit);
    fileRow->addWidget(browseButton);

    m_formatBox->setObjectName(QStringLiteral("formatBox"));
    // Each entry's data holds the format as an int, which format() and followPath read back;
    // browse() uses the texts of the first three entries as file filters.
    m_formatBox->addItem(tr("PDF document (*.pdf)"), int(PosterExporter::Format::Pdf));
    m_formatBox->addItem(tr("PNG image (*.png)"), int(PosterExporter::Format::Png));
    m_formatBox->addItem(tr("SVG drawing (*.svg)"), int(PosterExporter::Format::Svg));

    m_resolutionBox->setObjectName(QStringLiteral("resolutionBox"));
    m_resolutionBox->setRange(minimumDotsPerInch, maximumDotsPerInch);
    m_resolutionBox->setValue(PosterExporter::defaultDotsPerInch);
    m_resolutionBox->setSuffix(tr(" dpi"));

    auto *form = new QFormLayout;
    form->addRow(tr("&File:"), fileRow);
    form->addRow(tr("&Type:"), m_formatBox);
    form->addRow(tr("&Resolution:"), m_resolutionBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    connect(browseButton, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(m_pathEdit, &QLineEdit::textChanged, this, &ExportDialog::followPath);
    connect(m_formatBox, &QComboBox::currentIndexChanged, this, &ExportDialog::followFormat);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // setText runs followPath only when the text changes, so the direct call below also sets the
    // OK and resolution states for an empty suggestion.
    m_pathEdit->setText(suggestedPath);
    followPath();
}

// PDF, and any value not listed, gives "pdf".
QString ExportDialog::extensionOf(PosterExporter::Format format)
{
    switch (format) {
    case PosterExporter::Format::Png:
        return QStringLiteral("png");
    case PosterExporter::Format::Svg:
        return QStringLiteral("svg");
    case PosterExporter::Format::Pdf:
        break;
    }
    return QStringLiteral("pdf");
}

QString ExportDialog::path() const
{
    const QString text = m_pathEdit->text().trimmed();
    // An empty text is returned as it is. Otherwise a missing or mismatched extension gets one
    // added: "poster" with PDF chosen gives "poster.pdf", and "poster.png" with SVG chosen gives
    // "poster.png.svg".
    if (text.isEmpty() || PosterExporter::formatForPath(text) == format())
        return text;
    return text + u'.' + extensionOf(format());
}

PosterExporter::Format ExportDialog::format() const
{
    return PosterExporter::Format(m_formatBox->currentData().toInt());
}

int ExportDialog::dotsPerInch() const
{
    return m_resolutionBox->value();
}

void ExportDialog::browse()
{
    // The entry texts are joined with ";;" into one filter list, in the order the entries were
    // added.
    const QString filter
        = QStringList{m_formatBox->itemText(0), m_formatBox->itemText(1), m_formatBox->itemText(2)}
              .join(QStringLiteral(";;"));
    // The dialog starts from path(), so the name it shows already ends in the chosen type's
    // extension; an empty result leaves the edit unchanged.
    const QString chosen = Dialogs::saveFileName(this, tr("Export"), path(), filter);
    if (!chosen.isEmpty())
        m_pathEdit->setText(chosen);
}

// A known extension typed or chosen picks the type.
void ExportDialog::followPath()
{
    const QString text = m_pathEdit->text().trimmed();
    if (const auto format = PosterExporter::formatForPath(text)) {
        // Without the blocker, followFormat would run and rewrite the text the user is typing.
        const QSignalBlocker blocker(m_formatBox);
        m_formatBox->setCurrentIndex(m_formatBox->findData(int(*format)));
    }
    // format() is read after the type box may have changed, so the state matches the extension
    // just typed.
    m_resolutionBox->setEnabled(format() == PosterExporter::Format::Png);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
}

// A type chosen replaces a known extension of the file, so the two always agree.
void ExportDialog::followFormat()
{
    const QString text = m_pathEdit->text().trimmed();
    if (PosterExporter::formatForPath(text)) {
        // The stem keeps its final dot: for "a.svg" the suffix "svg" has 3 characters, the stem is
        // "a.", and choosing PDF gives "a.pdf".
        const QString stem = text.left(text.size() - QFileInfo(text).suffix().size());
        // This blocks followPath, which would set the type box back to the type it is already on;
        // the OK state needs no update, since the new text is never empty.
        const QSignalBlocker blocker(m_pathEdit);
        m_pathEdit->setText(stem + extensionOf(format()));
    }
    m_resolutionBox->setEnabled(format() == PosterExporter::Format::Png);
}

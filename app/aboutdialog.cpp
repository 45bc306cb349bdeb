/*
 * Builds the About box: a 128-pixel picture beside a column of labels showing the version, build
 * date and time and revision taken from BuildInfo, followed by a word-wrapped description, with a
 * single OK button that accepts the dialog.
 */
#include "app/aboutdialog.h"

#include "app/buildinfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Tessaly"));

    auto picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("lblPicture"));
    picture->setFixedSize(128, 128);
    // The picture comes from a resource through the style sheet's image property, not from a
    // pixmap set on the label.
    picture->setStyleSheet(QStringLiteral("image: url(:/resources/resources/About.png);"));

    auto version
        = new QLabel(tr("%1 %2").arg(QStringLiteral("Tessaly"), BuildInfo::version()), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont titleFont = version->font();
    // The title is 1.6 times the label's own font size; for example, a 9 pt default gives 14.4 pt
    // bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    version->setFont(titleFont);

    auto buildDate = new QLabel(
        tr("Built on %1 at %2").arg(BuildInfo::buildDate(), BuildInfo::buildTime()), this);
    buildDate->setObjectName(QStringLiteral("lblBuildDate"));
    auto revision = new QLabel(tr("Revision %1").arg(BuildInfo::revision()), this);
    revision->setObjectName(QStringLiteral("lblRevision"));
    auto description
        = new QLabel(tr("Design posters and banners and print them at full size on the Vexa roll "
                        "printer.\n\nCopyright Brantwell."),
                     this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);

    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(buildDate);
    texts->addWidget(revision);
    texts->addSpacing(8);
    texts->addWidget(description);
    texts->addStretch();

    auto body = new QHBoxLayout;
    // The picture is pinned to the top, and stretch factor 1 gives the text column all the spare
    // width.
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addLayout(texts, 1);

    auto layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // The minimum width keeps the wrapped description from folding into a narrow column.
    setMinimumWidth(420);
}

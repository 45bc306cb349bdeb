/*
 * Sets up a shelf as a checkable, auto-exclusive tool button with its icon above its text, creates
 * its model as a QObject child, and deletes its own widget when the shelf is destroyed or the
 * widget is replaced.
 */
#include "palette/pathitemshelf.h"

#include "palette/pathitembuildermodel.h"

PathItemShelf::PathItemShelf(QWidget *parent)
    : QToolButton(parent)
    , m_items(new PathItemBuilderModel(this))
{
    setIconSize(QSize(32, 32));
    setCheckable(true);
    setAutoExclusive(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

PathItemShelf::~PathItemShelf()
{
    // m_ui is a QPointer, so if the widget was already deleted elsewhere it reads as null and the
    // delete does nothing.
    delete m_ui;
}

void PathItemShelf::setUi(QWidget *ui)
{
    // Replacing the widget deletes the old one, while setting the same widget again keeps it
    // alive.
    if (m_ui != ui)
        delete m_ui;
    m_ui = ui;
}

/*
 * A fixed-size, initially hidden label showing a scaled picture; showFor changes visibility only
 * when the wanted state differs from its state relative to the parent.
 */
#include "app/statusicon.h"

StatusIcon::StatusIcon(const QString &picturePath, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(picturePath);
    setPixmap(QPixmap(picturePath));
    setScaledContents(true);
    resize(23, 23);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
}

void StatusIcon::showFor(bool state)
{
    if (isVisibleTo(parentWidget()) != state)
        setVisible(state);
}

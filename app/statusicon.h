#pragma once

#include <QLabel>

// A 23 x 23 picture in the status bar that is shown while some state holds, such as the lock
// icon of a locked item.
class StatusIcon : public QLabel
{
    Q_OBJECT

public:
    explicit StatusIcon(const QString &picturePath, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(23, 23); }
    void showFor(bool state);
};

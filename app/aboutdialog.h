/*
 * Declares the About dialog, whose constructor takes an optional parent.
 */
#pragma once

#include <QDialog>

class QLabel;

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

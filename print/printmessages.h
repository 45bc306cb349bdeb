#pragma once

#include <QCoreApplication>
#include <QMessageBox>

class QWidget;

// The message boxes of printing and export: shown through the program's dialogs facade and,
// while a print journal is installed, recorded in it with the answer given.
class PrintMessages
{
    Q_DECLARE_TR_FUNCTIONS(PrintMessages)

public:
    static QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                                   const QString &text);
    static QMessageBox::StandardButton
    warning(QWidget *parent, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
                                                const QString &text);
    static QMessageBox::StandardButton
    question(QWidget *parent, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
             const QString &okText = QString());
};

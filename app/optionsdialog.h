#pragma once

#include <QDialog>
#include <QFont>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The Options dialog: start-up, repository, help, the default text font, the interface font
// size, rulers, the display unit and the grid. It shows the current settings whenever it is
// shown; OK writes back only what the user changed and saves, Cancel writes nothing.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent = nullptr);

    // The interface font sizes the A- and A+ buttons step through.
    static const QList<int> &interfaceFontSizes();
    static int largerInterfaceFontSize(int pointSize);
    static int smallerInterfaceFontSize(int pointSize);

public Q_SLOTS:
    void on_lwOptionsPages_itemSelectionChanged();
    void on_buttonBox_clicked(QAbstractButton *pButton);
    void on_buttonBox_accepted();
    void on_btnBrowseResourceDb_clicked();
    void on_lwFontFamilies_itemSelectionChanged();
    void on_lwFontStyles_itemSelectionChanged();
    void on_lwFontSizes_itemSelectionChanged();
    void on_tbtnUiFontSizeDecrease_clicked();
    void on_tbtnUiFontSizeReset_clicked();
    void on_tbtnUiFontSizeIncrease_clicked();
    void on_rbMillimeters_clicked();
    void on_rbInches_clicked();
    void on_rbPoints_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *addPage(const QString &title, const QString &objectName, QWidget *content);
    QWidget *buildGeneralPage();
    QWidget *buildToolDefaultsPage();
    QWidget *buildInterfacePage();
    QWidget *buildMeasurementUnitsPage();
    QWidget *buildDesignerGridPage();
    void fitPageList();
    void loadValues();
    void loadDefaultFont();
    void setUpGridSpinBoxes(int units);
    int checkedUnits() const;
    void setInterfaceFontSize(int pointSize);
    void fillStyles();
    void fillSizes();
    void updatePreview();
    QFont chosenFont() const;
    bool verifyRepository(const QString &path);
    bool acceptRepositoryPath();
    void writeValues();

    QListWidget *m_lwOptionsPages = nullptr;
    QStackedWidget *m_stackedOptionsPages = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;

    QCheckBox *m_cbShowLoadSplash = nullptr;
    QLineEdit *m_txtResourceDbPath = nullptr;
    QCheckBox *m_cbOnlineHelp = nullptr;

    QLineEdit *m_txtFontFamily = nullptr;
    QListWidget *m_lwFontFamilies = nullptr;
    QLineEdit *m_txtFontStyle = nullptr;
    QListWidget *m_lwFontStyles = nullptr;
    QLineEdit *m_txtFontSize = nullptr;
    QListWidget *m_lwFontSizes = nullptr;
    QLabel *m_lblFontPreview = nullptr;

    QSpinBox *m_pointSize = nullptr;
    QCheckBox *m_cbShowRulers = nullptr;

    QRadioButton *m_rbMillimeters = nullptr;
    QRadioButton *m_rbInches = nullptr;
    QRadioButton *m_rbPoints = nullptr;

    QCheckBox *m_cbSnapToGrid = nullptr;
    QCheckBox *m_cbShowGrid = nullptr;
    QDoubleSpinBox *m_dsbVGridSize = nullptr;
    QDoubleSpinBox *m_dsbHGridSize = nullptr;

    // Set while the dialog itself fills the fields, so that only the user's edits count.
    bool m_loading = false;
    bool m_fontEdited = false;
    bool m_hGridEdited = false;
    bool m_vGridEdited = false;
};

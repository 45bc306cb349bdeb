#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

// The property sheet of the resources browser: captions in a light grey column on the left,
// read-only values on the right, a grey rule between them, on white. Values are plain text.
class ResourcePropertyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ResourcePropertyPanel(QWidget *parent = nullptr);

    QLabel *nameLabel() const { return m_name; }
    QLabel *sizeLabel() const { return m_size; }
    QLabel *descriptionLabel() const { return m_description; }
    QLabel *categoriesLabel() const { return m_categories; }
    QLabel *tagsLabel() const { return m_tags; }

    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *addRow(const QString &caption, const QString &objectName);

    QGridLayout *m_grid = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_size = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_categories = nullptr;
    QLabel *m_tags = nullptr;
};

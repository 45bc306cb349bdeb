#pragma once

#include <QPointer>
#include <QToolButton>

class PathItemBuilderModel;

// A group button of the item palette. It owns the group's entries and, for a group shown by a
// widget of its own, that widget.
class PathItemShelf : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QWidget *ui READ ui WRITE setUi)
    Q_PROPERTY(PathItemBuilderModel *items READ items)

public:
    explicit PathItemShelf(QWidget *parent = nullptr);
    ~PathItemShelf() override;

    QWidget *ui() const { return m_ui; }
    void setUi(QWidget *ui);
    PathItemBuilderModel *items() const { return m_items; }

private:
    QPointer<QWidget> m_ui;
    PathItemBuilderModel *m_items;
};

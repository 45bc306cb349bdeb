#pragma once

#include "items/itembuilder.h"

#include <QString>

struct StockTextStyle;
class QWidget;

// A text item in one of the stock text styles, on top of the settings' default text.
class StockTextBuilder : public ItemBuilder
{
public:
    explicit StockTextBuilder(const StockTextStyle &style);
    CanvasItem *build() const override;

private:
    const StockTextStyle &m_style;
};

// An item of one kind (a symbology, a chart type, a calendar kind) that building asks the user
// about in a dialog over `dialogParent`.
class DialogBuilder : public ItemBuilder
{
public:
    DialogBuilder(int kind, QWidget *dialogParent)
        : m_kind(kind)
        , m_dialogParent(dialogParent)
    {}
    bool isInteractive() const override { return true; }

protected:
    int kind() const { return m_kind; }
    QWidget *dialogParent() const { return m_dialogParent; }

private:
    int m_kind;
    QWidget *m_dialogParent;
};

// A barcode of one symbology. Building asks for its content; the icon shows the symbology's
// sample without asking.
class BarcodeBuilder : public DialogBuilder
{
public:
    using DialogBuilder::DialogBuilder;
    CanvasItem *build() const override;
    CanvasItem *sample() const override;
};

// A picture or an SVG symbol from a file the user picks.
class PictureBuilder : public ItemBuilder
{
public:
    explicit PictureBuilder(QWidget *dialogParent);
    CanvasItem *build() const override;
    bool isInteractive() const override { return true; }

private:
    QWidget *m_dialogParent;
};

// One of the ready-made lines: plain, with arrows or a dimension line.
class LineBuilder : public ItemBuilder
{
public:
    explicit LineBuilder(const QString &name);
    CanvasItem *build() const override;

private:
    QString m_name;
};

// One of the stock shapes, in the panel's stroke and fill.
class ShapeBuilder : public ItemBuilder
{
public:
    explicit ShapeBuilder(const QString &name);
    CanvasItem *build() const override;

private:
    QString m_name;
};

// A chart of one type (0 bar, 1 column, 2 line, 3 pie) made through the chart wizard.
class ChartBuilder : public DialogBuilder
{
public:
    using DialogBuilder::DialogBuilder;
    CanvasItem *build() const override;
    // A chart of the type over a few made-up values, drawn for the icon without asking.
    CanvasItem *sample() const override;
};

// A calendar of one kind (0 year, 1 month, 2 week) made through the calendar dialog.
class CalendarBuilder : public DialogBuilder
{
public:
    using DialogBuilder::DialogBuilder;
    CanvasItem *build() const override;
    // A calendar of the kind for this month, drawn for the icon without asking.
    CanvasItem *sample() const override;
};

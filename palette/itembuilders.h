#pragma once

#include "items/itembuilder.h"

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

// A barcode of one symbology. Building asks for its content; the icon shows the symbology's
// sample without asking.
class BarcodeBuilder : public ItemBuilder
{
public:
    BarcodeBuilder(int symbology, QWidget *dialogParent);
    CanvasItem *build() const override;
    CanvasItem *sample() const override;
    bool isInteractive() const override { return true; }

private:
    int m_symbology;
    QWidget *m_dialogParent;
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

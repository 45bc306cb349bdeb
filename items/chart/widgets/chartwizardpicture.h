#pragma once

#include <QPixmap>
#include <QSize>

// The pictures beside the chart wizard's pages: a small sample chart of the kind being made,
// drawn by the chart item itself, so that they always look like what the wizard makes.
namespace ChartWizardPicture {

// How large the pictures are, in device-independent pixels: the chart frame's proportions.
QSize pictureSize();

// The titles page: a chart of `chartType` showing its title and, but for a pie, its axis titles.
QPixmap titles(int chartType, qreal devicePixelRatio = 1.0);

// The options page: a chart of `chartType` with its labels, markers or textures and legend.
QPixmap options(int chartType, qreal devicePixelRatio = 1.0);

} // namespace ChartWizardPicture

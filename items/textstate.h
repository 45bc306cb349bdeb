#pragma once

#include "items/pathstate.h"

#include <QFont>
#include <QString>

// The text settings of a text item on top of its stroke and fill, as the font commands and the
// undo history exchange them. Never stored in files.
struct TextState
{
    // Which fields to apply, beyond those of PathState.
    enum Field : uint {
        FieldName = 0x100,
        Font = 0x200,
        Alignment = 0x400,
        Vertical = 0x800,
        Bullets = 0x1000,
    };

    // Alignment codes and the alignment flags they stand for.
    enum AlignmentCode : int {
        NoAlignment = 0,
        RightAligned = 1,
        Centred = 2,
        LeftAligned = 3,
    };

    static int flagsFromCode(int code)
    {
        switch (code) {
        case RightAligned:
            return Qt::AlignTop | Qt::AlignRight;
        case Centred:
            return Qt::AlignTop | Qt::AlignHCenter;
        case LeftAligned:
            return Qt::AlignTop | Qt::AlignLeft;
        default:
            return Qt::AlignTop;
        }
    }

    static int codeFromFlags(int flags)
    {
        if (flags & Qt::AlignHCenter)
            return Centred;
        if (flags & Qt::AlignLeft)
            return LeftAligned;
        if (flags & Qt::AlignRight)
            return RightAligned;
        return NoAlignment;
    }

    PathState path;
    QString fieldName;
    // The font as the user sees it: sizes in points.
    QFont font;
    int alignment = NoAlignment;
    bool vertical = false;
    bool bullets = false;
};

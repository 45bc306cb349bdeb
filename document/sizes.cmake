# Units, the printer's poster sizes and the New Poster dialog.
target_sources(tessaly_core PRIVATE
    iunitconvertable.h iunitconvertable.cpp
    unitconvertable.h unitconvertable.cpp
    unitdoublespinbox.h unitdoublespinbox.cpp
    postersize.h postersize.cpp
    vexapostersizemodel.h vexapostersizemodel.cpp
    dlgnewposter.h dlgnewposter.cpp
)

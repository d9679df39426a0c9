// The localisation converter: a spreadsheet export read into rows and written back out.
#include "FuzzInput.h"
#include "game/settings/ProcessCSVFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::ProcessCSVFile converter;
    converter.file = {"sheet.csv", fuzz::Text(data, size)};
    try {
        converter.LoadData();
    } catch (const game::LocalizationConvertError&) {
        return 0;
    }
    (void)converter.OutputText();
    return 0;
}

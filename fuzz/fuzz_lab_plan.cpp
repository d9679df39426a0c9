// The balance lab's player plans (assets/lab/plans.json), checked against a catalogue's rows.
#include <set>
#include <string>

#include "FuzzInput.h"
#include "lab/Plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzz::JsonInput(data, size);
    if (!document) return 0;
    static const std::set<std::string> rows = {"ATK", "HP", "ATK_SPEED", "REGEN", "COIN"};
    fuzz::Expecting([&] { lab::ReadPlans(*document, "plans.json", rows); });
    fuzz::Expecting([&] { lab::ReadPlans(*document, "plans.json"); });
    return 0;
}

/*
 * Reads the unlock sets of each category from a JSON document and checks their names against an
 * upgrade catalogue, which must therefore be loaded first. The category ties the two together: it
 * selects the list of sets here and the rows in the catalogue, although the field names differ, as
 * with DEFENSE here and HP there. The result keeps its own strings and does not refer to the
 * catalogue, which is needed only during the reading.
 */
#include "game/records/TurretLockConfig.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"
#include "game/records/ConfigRanges.h"
#include "game/records/TurretConfig.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;
using TYPE = UpgradeCategory;

// Exact comparison, row by row; an empty list of rows matches nothing.
bool HasRowNamed(const std::vector<UpgradeItemData>& rows, const std::string& name) {
    return std::any_of(rows.begin(), rows.end(), [&name](const UpgradeItemData& d) { return d.nameID == name; });
}

// Builds the sets in file order, which matters because the first one has a special role. Any bad
// name, empty set or bad price throws and drops the sets gathered so far.
std::vector<ItemLock> ReadCategory(const nlohmann::json& document, TYPE type, const JsonContext& where,
                                   const TurretConfig& catalogue) {
    const char* field = TurretLockConfig::FieldOf(type);
    const JsonContext at = where.Field(field);
    const nlohmann::json& array = JsonReader::RequireArray(document, field, where);
    if (array.empty()) at.Fail("no unlock sets: the first set is what a fresh start offers, so one is needed");

    // Names are matched against the rows of the same category: the board and the factory look
    // them up in that category's array only.
    const auto& rows = catalogue.ArrayOf(type);
    // The catalogue's own field name, used in the error so that it points to the array to look in:
    // an unknown name under RESOURCE is reported as having no COIN row.
    const char* rowsField = TurretConfig::FieldOf(type);

    std::vector<ItemLock> sets;
    sets.reserve(array.size());
    JsonReader::ForEachRow(array, at, [&](const nlohmann::json& row, const JsonContext& rowAt) {
        ItemLock lock;
        const JsonContext namesAt = rowAt.Field("attSet");
        const nlohmann::json& names = JsonReader::RequireArray(row, "attSet", rowAt);
        JsonReader::ForEachRow(names, namesAt, [&](const nlohmann::json& name, const JsonContext& nameAt) {
            std::string text = JsonReader::AsString(name, nameAt);
            if (!HasRowNamed(rows, text)) {
                nameAt.Fail("unknown upgrade \"" + text + "\": no " + rowsField +
                            " row of the turret configuration has this nameID");
            }
            // Moved only after the check, since the error text still needs the name. Order is
            // kept, so the first name written becomes the lead name, and a repeated name stays
            // repeated.
            lock.attSet.push_back(std::move(text));
        });
        // Every set after the first is offered in the factory under its lead name's texts, and
        // the first is what a fresh start offers: a set of nothing is a slip.
        if (lock.attSet.empty()) {
            // A set joins `sets` only when complete, so `sets` is empty exactly while the first
            // row is being read. That picks the message: row 0 gets the first text, later rows the
            // second.
            namesAt.Fail(sets.empty() ? "empty: the first set is what a fresh start offers, so it needs a name"
                                      : "empty: a set offered for purchase needs a lead name for its texts");
        }
        // Required for the first set too. Zero is accepted, a negative price is not.
        lock.unlockPrice = JsonReader::RequireInt(row, "unlockPrice", rowAt, ConfigRanges::kAmount);
        sets.push_back(std::move(lock));
    });
    return sets;
}

}  // namespace

// Maps a category to the member FromJson filled for it; a new category needs a case here, in
// FieldOf and in FromJson. A value that matches no case gets the ATK list.
const std::vector<ItemLock>& TurretLockConfig::ListOf(TYPE type) const {
    switch (type) {
        case TYPE::HP: return DEFENSE;
        case TYPE::COIN: return RESOURCE;
        case TYPE::SATELLITE: return ALLIES;
        case TYPE::ATK: break;
    }
    return ATK;
}

// These names belong to the lock file; apart from ATK they differ from those of
// TurretConfig::FieldOf, so the two functions cannot stand in for each other.
const char* TurretLockConfig::FieldOf(TYPE type) {
    switch (type) {
        case TYPE::HP: return "DEFENSE";
        case TYPE::COIN: return "RESOURCE";
        case TYPE::SATELLITE: return "ALLIES";
        case TYPE::ATK: break;
    }
    return "ATK";
}

TurretLockConfig TurretLockConfig::FromJson(const nlohmann::json& document, std::string_view source,
                                            const TurretConfig& catalogue) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    TurretLockConfig config;
    // Each member must be paired with the same category as in ListOf: DEFENSE is read as HP, and
    // its names are checked against the HP rows.
    config.ATK = ReadCategory(document, TYPE::ATK, where, catalogue);
    config.DEFENSE = ReadCategory(document, TYPE::HP, where, catalogue);
    config.RESOURCE = ReadCategory(document, TYPE::COIN, where, catalogue);
    config.ALLIES = ReadCategory(document, TYPE::SATELLITE, where, catalogue);
    return config;
}

// The catalogue is passed through unchanged; only the lock file is opened here.
TurretLockConfig TurretLockConfig::LoadFile(const std::filesystem::path& path, const TurretConfig& catalogue) {
    return FromJson(engine::Json::ParseFile(path), path.string(), catalogue);
}

}  // namespace game

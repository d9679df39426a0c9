/*
 * Reads the upgrade catalogue from a JSON document, one array per category, and throws at the
 * first fault, so a returned catalogue has passed each check. FromJson takes the categories in
 * turn, and ReadCategory asks FieldOf for the array's name and MinRows for its least length. The
 * category switches must stay in step with the assignments in FromJson: ArrayOf has to return the
 * member that was filled from FieldOf's array.
 */
#include "game/records/TurretConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"
#include "game/records/ConfigRanges.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;
using TYPE = UpgradeCategory;

// Every field is required, so a missing one is an error and never falls back to a default. Start
// prices are held to kPrice, the other price figures to kAmount.
UpgradeItemData ReadRow(const nlohmann::json& row, const JsonContext& where) {
    using namespace ConfigRanges;
    UpgradeItemData d;
    d.nameID = JsonReader::RequireString(row, "nameID", where);
    // The name is also the row's saved-settings key and its text key.
    if (d.nameID.empty()) where.Field("nameID").Fail("must not be empty");
    d.startValue = JsonReader::RequireDouble(row, "startValue", where, kFigure);
    d.levelUpBase = JsonReader::RequireDouble(row, "levelUpBase", where, kFigure);
    d.levelUpMulti = JsonReader::RequireDouble(row, "levelUpMulti", where, kFigure);
    d.maxValue = JsonReader::RequireDouble(row, "maxValue", where, kFigure);
    d.lvlupStartCoin = JsonReader::RequireInt(row, "lvlupStartCoin", where, kPrice);
    d.lvlupBaseCoinPrice = JsonReader::RequireInt(row, "lvlupBaseCoinPrice", where, kAmount);
    d.lvlupMultiCoinPrice = JsonReader::RequireInt(row, "lvlupMultiCoinPrice", where, kAmount);
    d.lvlupStartGold = JsonReader::RequireInt(row, "lvlupStartGold", where, kPrice);
    d.lvlupBaseGoldPrice = JsonReader::RequireInt(row, "lvlupBaseGoldPrice", where, kAmount);
    d.lvlupMultiGoldPrice = JsonReader::RequireInt(row, "lvlupMultiGoldPrice", where, kAmount);
    return d;
}

// Keeps the rows in file order, because their positions carry meaning for the code that reads
// them.
std::vector<UpgradeItemData> ReadCategory(const nlohmann::json& document, TYPE type, const JsonContext& where) {
    const char* field = TurretConfig::FieldOf(type);
    const JsonContext at = where.Field(field);
    const nlohmann::json& array = JsonReader::RequireArray(document, field, where);

    std::vector<UpgradeItemData> rows;
    rows.reserve(array.size());
    JsonReader::ForEachRow(array, at, [&rows](const nlohmann::json& row, const JsonContext& rowAt) {
        rows.push_back(ReadRow(row, rowAt));
    });

    const std::size_t needed = TurretConfig::MinRows(type);
    // Runs after the rows are read, so a faulty row is reported before a short array. Seven HP
    // rows against a need of 9 put the error at position 7, the first one missing, and the text
    // says rows up to 8 are read. Extra rows are allowed.
    if (rows.size() < needed) {
        at.Row(rows.size()).Fail("missing: " + std::string(field) + " needs at least " + std::to_string(needed) +
                                 " rows, because rows up to " + std::to_string(needed - 1) +
                                 " are read by fixed position");
    }
    return rows;
}

}  // namespace

std::size_t TurretConfig::MinRows(TYPE type) {
    switch (type) {
        case TYPE::ATK: return kMinAtkRows;
        case TYPE::HP: return kMinHpRows;
        case TYPE::COIN: return kMinCoinRows;
        case TYPE::SATELLITE: return kMinSatelliteRows;
    }
    // A value that matches no case asks for no rows.
    return 0;
}

// The reference is to a member, so it is valid only as long as this config. ATK breaks out to the
// last return, which also serves a value that matches no case.
const std::vector<UpgradeItemData>& TurretConfig::ArrayOf(TYPE type) const {
    switch (type) {
        case TYPE::HP: return HP;
        case TYPE::COIN: return COIN;
        case TYPE::SATELLITE: return SATELLITE;
        case TYPE::ATK: break;
    }
    return ATK;
}

// ReadCategory uses this text both to find the array and to name it in errors, so changing it
// changes the file format.
const char* TurretConfig::FieldOf(TYPE type) {
    switch (type) {
        case TYPE::HP: return "HP";
        case TYPE::COIN: return "COIN";
        case TYPE::SATELLITE: return "SATELLITE";
        case TYPE::ATK: break;
    }
    return "ATK";
}

TurretConfig TurretConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    TurretConfig config;
    // This order decides which fault is reported when several arrays are bad.
    config.ATK = ReadCategory(document, TYPE::ATK, where);
    config.HP = ReadCategory(document, TYPE::HP, where);
    config.COIN = ReadCategory(document, TYPE::COIN, where);
    config.SATELLITE = ReadCategory(document, TYPE::SATELLITE, where);
    return config;
}

TurretConfig TurretConfig::LoadFile(const std::filesystem::path& path) {
    return FromJson(engine::Json::ParseFile(path), path.string());
}

}  // namespace game

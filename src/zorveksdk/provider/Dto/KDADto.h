/*
 * Describes one asset in a flat record that KDADataDto wraps as its optional Asset. String goes
 * from the record back to JSON text.
 */
#pragma once
// A token or collection as the chain API reports it.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

// Texts are optional and may be absent, while numbers and flags start at 0 and false, so those
// defaults can't be told apart from real zeros.
struct KDADto {
    std::optional<std::string> AssetType;
    std::optional<std::string> AssetID;
    std::optional<std::string> Name;
    std::optional<std::string> Ticker;
    std::optional<std::string> OwnerAddress;
    std::optional<std::string> Logo;
    // Wider than the 32-bit precision of CreateAssetContract, so copying it there narrows the
    // value.
    std::int64_t Precision = 0;
    std::int64_t InitialSupply = 0;
    std::int64_t CirculatingSupply = 0;
    std::int64_t MaxSupply = 0;
    std::int64_t MintedValue = 0;
    std::int64_t BurnedValue = 0;
    bool Hidden = false;
    bool Verified = false;
    std::optional<std::string> Metadata;
    std::optional<std::string> Mime;

    ZORVEK_JSON_FIELDS(AssetType, AssetID, Name, Ticker, OwnerAddress, Logo, Precision, InitialSupply,
                       CirculatingSupply, MaxSupply, MintedValue, BurnedValue, Hidden, Verified, Metadata,
                       Mime)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto

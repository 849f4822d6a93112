// libFuzzer target: every reply the chain can send is read defensively. The only failures allowed are
// the library's named ones; whatever is read must write back as JSON.
#include "zorveksdk/provider/APIException.h"
#include "zorveksdk/provider/Dto/AccountDataDto.h"
#include "zorveksdk/provider/Dto/BroadcastResult.h"
#include "zorveksdk/provider/Dto/KDADataDto.h"
#include "zorveksdk/provider/Dto/ToBoradcast.h"
#include "zorveksdk/provider/Dto/TransactionAPIResult.h"
#include "zorveksdk/provider/Dto/TransactionResult.h"
#include "zorveksdk/provider/ZorvekProvider.h"

#include <cstdint>
#include <string_view>

using namespace zorveksdk::provider;

namespace {

template <class T, class Write>
void Read(std::string_view body, Write write) {
    try {
        T value = ZorvekProvider::ReadReply<T>(body);
        write(value);
    } catch (const Helper::JsonException&) {
    } catch (const APIException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    Read<Dto::AccountDataDto>(body, [](const Dto::AccountDataDto& v) {
        if (v.Account) {
            (void)v.Account->String();
        }
    });
    Read<Dto::KDADataDto>(body, [](const Dto::KDADataDto& v) {
        if (v.Asset) {
            (void)v.Asset->String();
        }
    });
    Read<Dto::TransactionResult>(body, [](const Dto::TransactionResult& v) {
        if (v.Result) {
            // Written back as the node's decode and broadcast bodies would be.
            (void)v.Result->String();
            (void)Dto::ToBoradcast{v.Result}.String();
        }
    });
    Read<Dto::TransactionAPIResult>(body, [](const Dto::TransactionAPIResult& v) {
        if (v.Tx) {
            (void)v.Tx->String();
        }
    });
    Read<Dto::BroadcastResult>(body, [](const Dto::BroadcastResult& v) { (void)v.String(); });
    return 0;
}

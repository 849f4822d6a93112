/*
 * Numbers the contract kinds that SendRequest carries in its Type member. The contract classes do
 * not state their own kind, so whoever builds a request has to set a Type that agrees with the
 * contracts it puts in the list.
 */
#pragma once
// The kind of every contract in a transaction request; written as its integer value.

#include <cstdint>

namespace zorveksdk::provider::Dto {

enum class TXContract_ContractType : std::int32_t {
    // The values are spelled out because they are what goes into the JSON; renumbering one changes
    // the meaning of a request. Zero is also the default Type of SendRequest, so a request that
    // sets no kind is a transfer.
    TXContract_TransferContractType = 0,
    TXContract_CreateAssetContractType = 1,
    TXContract_CreateValidatorContractType = 2,
    TXContract_ValidatorConfigContractType = 3,
    TXContract_FreezeContractType = 4,
    TXContract_UnfreezeContractType = 5,
    TXContract_DelegateContractType = 6,
    TXContract_UndelegateContractType = 7,
    TXContract_WithdrawContractType = 8,
    TXContract_ClaimContractType = 9,
    TXContract_UnjailContractType = 10,
    TXContract_AssetTriggerContractType = 11,
    TXContract_SetAccountNameContractType = 12,
    TXContract_ProposalContractType = 13,
    TXContract_VoteContractType = 14,
    TXContract_ConfigITOContractType = 15,
    TXContract_SetITOPricesContractType = 16,
    TXContract_BuyContractType = 17,
    TXContract_SellContractType = 18,
    TXContract_CancelMarketOrderContractType = 19,
    TXContract_CreateMarketplaceContractType = 20,
    TXContract_ConfigMarketplaceContractType = 21,
    TXContract_UpdateAccountPermissionContractType = 22,
};

}  // namespace zorveksdk::provider::Dto

// Groups 1 and 3 of the QRT/ECF set: the fiscal ticket (open, items, discounts and surcharges,
// payments, close, cancellations) and the fiscal reports (X reading and fiscal-memory reading
// in blocks, Z reduction, reprints).
#include <span>

#include "qrt/qrt_builder.h"
#include "qrt/qrt_command.h"

namespace norvane {

namespace {

using qrt::eReply;
using qrt::Fields;
using qrt::SlotSizes;
using qrt::stRow;

// Field kinds, short for the tables.
constexpr qrt::eField T = qrt::eField::kText;
constexpr qrt::eField N = qrt::eField::kNumber;
constexpr qrt::eField L = qrt::eField::kSized;

// Sizes come from the members of the reply record, in field order, so a resized member resizes its
// slot. The operation that runs the command must pass that same record type.
constexpr qrt::stSlotSizes kDocumentSlots =
    SlotSizes({sizeof(stQrtDocumentReply::szField10), sizeof(stQrtDocumentReply::szField11),
               sizeof(stQrtDocumentReply::szField12), sizeof(stQrtDocumentReply::szField13)});
constexpr qrt::stSlotSizes kItemSlots =
    SlotSizes({sizeof(stQrtItemReply::szField10), sizeof(stQrtItemReply::szField11),
               sizeof(stQrtItemReply::szField12)});
// Two lists describe stQrtAmountReply because some commands answer with one field and others with
// two. An operation whose row uses kAmountSlot should read szField10 alone.
constexpr qrt::stSlotSizes kAmountSlot = SlotSizes({sizeof(stQrtAmountReply::szField10)});
constexpr qrt::stSlotSizes kAmountSlots =
    SlotSizes({sizeof(stQrtAmountReply::szField10), sizeof(stQrtAmountReply::szField11)});
constexpr qrt::stSlotSizes kClosingSlots =
    SlotSizes({sizeof(stQrtClosingReply::szField10), sizeof(stQrtClosingReply::szField11),
               sizeof(stQrtClosingReply::szField12)});

// The field kinds stand in the order in which the operation appends its values, so both must
// change together: code 14 takes four texts, four numbers and thirteen texts, 21 in all. iCode is
// the operation's number and bCode the command's byte, and the two part ways from code 6, which
// uses 0x07. Codes 6, 11 and 13 name no reply form, and their operations pass a bare stQrtHead.
constexpr stRow kFiscalRows[] = {
    {.iCode = 1, .bCode = 0x01, .fields = Fields({T, T, T}), .eForm = eReply::kSlots,
     .slots = kDocumentSlots},
    {.iCode = 2, .bCode = 0x02, .fields = Fields({T, T, T, T, N, N, N, N, T}),
     .eForm = eReply::kSlots, .slots = kItemSlots},
    {.iCode = 3, .bCode = 0x03, .fields = Fields({N}), .eForm = eReply::kSlots,
     .slots = kAmountSlot},
    {.iCode = 4, .bCode = 0x04, .fields = Fields({N, N, N, T, N}), .eForm = eReply::kSlots,
     .slots = kAmountSlot},
    {.iCode = 5, .bCode = 0x05, .fields = Fields({N, N, L}), .eForm = eReply::kSlots,
     .slots = kClosingSlots, .pfnRead = qrt::iReadClosingLists},
    {.iCode = 6, .bCode = 0x07, .fields = Fields({N})},
    {.iCode = 7, .bCode = 0x1B, .fields = Fields({N, N, N, N}), .eForm = eReply::kSlots,
     .slots = kAmountSlots},
    {.iCode = 8, .bCode = 0x1C, .fields = Fields({N, N}), .eForm = eReply::kSlots,
     .slots = kAmountSlots},
    {.iCode = 9, .bCode = 0x1D, .fields = Fields({N, N, N}), .eForm = eReply::kSlots,
     .slots = kAmountSlot},
    {.iCode = 10, .bCode = 0x1E, .fields = Fields({N}), .eForm = eReply::kSlots,
     .slots = kAmountSlot},
    {.iCode = 11, .bCode = 0x1F},
    {.iCode = 12, .bCode = 0x97, .fields = Fields({N, N}), .eForm = eReply::kSlots,
     .slots = kAmountSlots},
    {.iCode = 13, .bCode = 0x9C, .fields = Fields({T, T, T, T, T, T, T, T, T, T})},
    {.iCode = 14, .bCode = 0x9D,
     .fields = Fields({T, T, T, T, N, N, N, N, T, T, T, T, T, T, T, T, T, T, T, T, T}),
     .eForm = eReply::kSlots, .slots = kItemSlots},
};

// The readings answer in blocks: field 10 of each into the data area of the full record.
constexpr int kReportBlockField = 10;

// Codes 1 and 3 answer in blocks, while code 2 has one slot from stQrtReductionReply. Codes 4 and
// 5 name no reply form, so the row's default applies to them.
constexpr stRow kRelatorioRows[] = {
    {.iCode = 1, .bCode = 0x14, .fields = Fields({N}), .eForm = eReply::kBlock,
     .iBlockField = kReportBlockField},
    {.iCode = 2, .bCode = 0x15, .fields = Fields({T, T, N}), .eForm = eReply::kSlots,
     .slots = SlotSizes({sizeof(stQrtReductionReply::szField10)})},
    {.iCode = 3, .bCode = 0x16, .fields = Fields({N, N, N, T, T}), .eForm = eReply::kBlock,
     .iBlockField = kReportBlockField},
    {.iCode = 4, .bCode = 0x23, .fields = Fields({T})},
    {.iCode = 5, .bCode = 0x64, .fields = Fields({N, T, T})},
};

// The first two numbers are the lowest and highest iCode of the matching table; a row added at the
// end needs the upper one raised too.
constexpr qrt::stCodeRange kFiscalRange{1, 14, 0};
constexpr qrt::stCodeRange kRelatorioRange{1, 5, 0};

}  // namespace

// The range and the rows must belong to the same group, since code 1 exists in both groups and
// means a different command in each.
int iQrtExecFiscal(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kFiscalRange, kFiscalRows, iCode, params, reply);
}

int iQrtExecRelatorio(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kRelatorioRange, kRelatorioRows, iCode, params, reply);
}

}  // namespace norvane

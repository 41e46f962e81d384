// Generation 4 coupons for the seeded days and the fuzz seeds: every coupon form once, and
// coupons drawn from a seed (the same seed writes the same bytes).
#include <random>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {

namespace {

constexpr int kItemKeyFirst = 1000;  // item texts by key sit above the scenario's long texts

// Each call of random() moves the sequence on, so adding, removing or reordering a draw changes
// what every later item and coupon of the same seed looks like.
stMfd4Item RandomItem(std::mt19937_64& random, const stMfd4Config& config, bool bKeys) {
  stMfd4Item item;
  item.sDescription = "PRODUTO " + std::to_string(random() % 1000);
  switch (random() % 3) {
    case 0: item.eForm = eMfd4Code::kText; item.sCode = "C" + std::to_string(random() % 100000); break;
    case 1: item.eForm = eMfd4Code::kPacked; item.sCode = std::to_string(1 + random() % 99999); break;
    // Three fixed digits and a ten-digit number always make 13 digits, because the sum stays below
    // 2000000000.
    default: item.eForm = eMfd4Code::k789; item.sCode = "789" + std::to_string(1000000000 + random() % 999999999); break;
  }
  if (random() % 3 == 0) item.sUnit = random() % 2 ? "KG" : "UN";
  static const int kFixed[] = {0xA0, 0xC0, 0xE0, 0xA1, 0xC3, 0xE4};
  const int64_t qs = config.iQuantityDecimals == 3 ? 1000 : 100;
  // An item gets either a fixed byte or a configured rate. When no rates are configured and no
  // fixed byte is drawn, it keeps the defaults of stMfd4Item for both.
  if (random() % 4 == 0) {
    item.iFixedByte = kFixed[random() % 6];
  } else if (!config.rates.empty()) {
    item.cRate = config.rates[random() % config.rates.size()].cSymbol;
    item.iTaxBytes = 2 + static_cast<int>(random() % 2);
  }
  item.bLineForm1 = random() % 2 == 0;
  item.llUnitPrice = 1 + static_cast<int64_t>(random() % 50000);
  // One half of the draws are one to five whole units in the configured decimals, the other half
  // raw quantities from 1 to 5000 that mostly carry a fraction.
  item.llQuantity = random() % 2 ? qs * static_cast<int64_t>(1 + random() % 5) : 1 + static_cast<int64_t>(random() % 5000);
  if (random() % 5 == 0) item.iDecimalsByte = static_cast<int>(random() % 8);
  if (random() % 4 == 0) {
    // The key is drawn before bKeys is looked at, so a dump without text tables uses up as many
    // draws and the following items keep the same values.
    const int iKey = kItemKeyFirst + static_cast<int>(random() % 50);
    // Only a dump that carries its text tables names an item's text by key.
    if (bKeys) item.iKey = iKey;
  }
  return item;
}

}  // namespace

// Quantity and price are raw integers whose decimals come from the configuration: 1500 and 333 are
// 1.500 at 3.33 with three and two decimals. The rate, fixed byte, unit and key keep their
// defaults until the caller sets them.
stMfd4Item Mfd4Item(std::string sCode, std::string sDescription, int64_t llQuantity, int64_t llUnitPrice, eMfd4Code eForm) {
  stMfd4Item item;
  item.sCode = std::move(sCode);
  item.sDescription = std::move(sDescription);
  item.llQuantity = llQuantity;
  item.llUnitPrice = llUnitPrice;
  item.eForm = eForm;
  return item;
}

void Mfd4CouponForms(CMfd4DumpBuilder& b, int iDay) {
  // All stamps of this function fall on iDay and rise from second 1000 to 1501, so a caller that
  // adds documents to the same day starts after that.
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  // The day opening's coupon: customer before the header, all three code forms, a repeat, item
  // and subtotal adjustments, payments with change.
  b.DayOpening(t(1000));
  b.Customer({"12345678909", "CLIENTE UM", "RUA B 2", ""});
  // With three quantity and two price decimals this item comes to 499.5 cents, an exact half: 499
  // when truncated and 500 when rounded to even.
  stMfd4Item rice = Mfd4Item("ABC", "ARROZ", 1500, 333);
  rice.sUnit = "KG";
  rice.bLineForm1 = true;
  b.Item(rice);
  stMfd4Item beans = Mfd4Item("125", "FEIJAO", 2000, 250, eMfd4Code::kPacked);
  beans.cRate = 'b';
  beans.iTaxBytes = 3;
  b.Item(beans);
  b.RepeatItem(1943, 4);
  stMfd4Item milk = Mfd4Item("7891234567890", "LEITE", 1000, 399, eMfd4Code::k789);
  milk.sUnit = "UN";
  milk.iFixedByte = 0xA0;
  milk.iDecimalsByte = 3;
  b.Item(milk);
  b.ItemAdjustment(false, false, 50, 1);
  b.ItemAdjustment(true, true, 1000);
  b.SubtotalAdjustment(false, false, 100);
  b.FreeText("OBRIGADO");
  b.Payment(1, 1000).Payment(2, 5000);
  b.EndCupom(t(1100));
  // Cancellations of every kind, texts, values and an event inside the coupon.
  b.BeginCupom(t(1200), 0x01);
  b.Value1953(Bytes(22, '\x5A'));
  b.CouponOperator("OPERADOR 2");
  // Six items, so that the calls below can each take their own by position: 1 loses part of its
  // quantity, 2 and 3 get adjustments that are cancelled again, and 4 to 6 are cancelled whole,
  // each with a different template argument.
  for (int i = 0; i < 6; ++i) {
    stMfd4Item item = Mfd4Item(std::to_string(10 + i), "ITEM", 3000, 100 + i);
    item.iFixedByte = i == 5 ? 0xC3 : -1;
    b.Item(item);
  }
  b.ItemAdjustment(false, false, 20, 2).ItemAdjustment(true, false, 30, 3, true);
  b.CancelItemAdjustment(false, 2).CancelItemAdjustment(true, 3, true);
  b.AdjustmentCancellation(1);
  b.CancelItem(4).CancelItem(5, 1858).CancelItem(6, 1918);
  b.CancelItemPart(1, 1000);
  b.SubtotalAdjustment(true, false, 40).SubtotalAdjustment(false, true, 500);
  b.CancelSubtotalAdjustment(false).CancelSubtotalAdjustment(true);
  b.FreeText("LINHA 1").PowerFailure(t(1250), 1).FreeText("LINHA 2", 2000);
  b.Customer({"", "CLIENTE DOIS", "", ""});
  b.SeparatedText("TEXTO SEPARADO").Value1956(Bytes(32, '\x11'));
  // The second payment is far above what the items come to, so the coupon ends with change.
  b.Payment(3, 500).Payment(1, 100000);
  b.EndCupom(t(1300), 0, true);
  // A coupon cancelled inside itself, with 1951 and 1956 behind the cancellation.
  b.BeginCupom(t(1400));
  stMfd4Item service = Mfd4Item("99", "CANCELADO", 1000, 700);
  service.cRate = 'C';
  b.Item(service);
  b.Payment(1, 1000);
  b.CancelCupom(std::string("CANCELADO"), Bytes(32, '\x22'));
  // The coupon stays open until EndCupom, so the call is needed after a cancellation too.
  b.EndCupom(t(1450));
  // A coupon that ends at once.
  b.BeginCupom(t(1500));
  b.EndCupom(t(1501));
}

// Writes one whole coupon, from opening to end, and returns the stamp of its end so that the next
// coupon can start from there. The draws also depend on the builder's configuration and dump type,
// so a seed repeats its coupon only with the same ones.
stMfd4Stamp Mfd4RandomCoupon(CMfd4DumpBuilder& b, uint64_t llSeed, stMfd4Stamp start, bool bDayOpening) {
  std::mt19937_64 random(llSeed);
  int iSeconds = start.iSeconds;
  auto next = [&]() {
    // Each stamp is 1 to 30 seconds after the one before. Eight items with a power failure each
    // and the end make nine steps at most, so the start needs 270 seconds of room before midnight,
    // as nothing wraps the day.
    iSeconds += 1 + static_cast<int>(random() % 30);
    return stMfd4Stamp{start.iDay, iSeconds};
  };
  if (bDayOpening) b.DayOpening(start);
  else b.BeginCupom(start, static_cast<uint8_t>(random() % 2));
  if (random() % 4 == 0) b.Value1953(Bytes(22, static_cast<char>(random())));
  if (random() % 3 == 0) b.Customer({"123.456.789-09", "CLIENTE " + std::to_string(random() % 100), "", ""});
  if (random() % 5 == 0) b.CouponOperator("OPERADOR " + std::to_string(random() % 10));
  const int iItems = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < iItems; ++i) {
    b.Item(RandomItem(random, b.Config(), b.TextTablesType()));
    if (random() % 6 == 0) b.RepeatItem(static_cast<uint16_t>(1943 + random() % 4), random() % 2 ? -1 : static_cast<int>(random() % 8));
    if (random() % 10 == 0) b.PowerFailure(next(), static_cast<int>(random() % 3));
    if (random() % 5 == 0) {
      const bool bSurcharge = random() % 2 == 0;
      // Read after a possible repeat, so the adjustment is sized by the last item in the ledger
      // and not by the one drawn above.
      const int64_t llTotal = b.Coupon().items.empty() ? 0 : b.Coupon().items.back().llTotal;
      if (random() % 2) b.ItemAdjustment(bSurcharge, true, static_cast<int64_t>(random() % 2000));
      else b.ItemAdjustment(bSurcharge, false, llTotal > 2 ? static_cast<int64_t>(random() % static_cast<uint64_t>(llTotal / 2)) : 0);
      // Items are named by position counted from 1, so the size of the list is the last item's
      // number.
      if (random() % 3 == 0) b.CancelItemAdjustment(bSurcharge, static_cast<int>(b.Coupon().items.size()));
    }
  }
  // This has to be at least 1, because it serves as a modulus and as an index below; the loop
  // above sells at least one item.
  const int iSold = static_cast<int>(b.Coupon().items.size());
  switch (random() % 6) {
    case 0: b.CancelItem(1 + static_cast<int>(random() % static_cast<uint64_t>(iSold)), random() % 2 ? 0 : 1858); break;
    case 1: {
      const stMfd4LedgerItem& it = b.Coupon().items[static_cast<size_t>(iSold - 1)];
      // A quantity of 1 has no smaller part to cancel, and the modulus below would be zero. A
      // quantity of 5 draws a part of 1 to 4.
      if (it.llQuantity > 1 && !it.bCancelled) {
        const int64_t llPart = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(it.llQuantity - 1));
        // The printer takes no part of an item's quantity that would leave less than its discount.
        if (it.llDiscount == 0) b.CancelItemPart(iSold, llPart);
      }
      break;
    }
    default: break;
  }
  if (random() % 3 == 0) {
    const bool bSurcharge = random() % 2 == 0;
    if (random() % 2) b.SubtotalAdjustment(bSurcharge, true, static_cast<int64_t>(random() % 1500));
    else b.SubtotalAdjustment(bSurcharge, false, b.Coupon().llSubtotal > 4 ? static_cast<int64_t>(random() % static_cast<uint64_t>(b.Coupon().llSubtotal / 4)) : 0);
    if (random() % 4 == 0) b.CancelSubtotalAdjustment(bSurcharge);
  }
  const int iLines = static_cast<int>(random() % 3);
  // The template of the line is drawn from 1993 to 2145.
  for (int i = 0; i < iLines; ++i) b.FreeText("MENSAGEM " + std::to_string(i), static_cast<uint16_t>(1993 + random() % 153));
  if (random() % 6 == 0) b.SeparatedText("SEPARADO " + std::to_string(random() % 10));
  if (random() % 8 == 0) {
    b.CancelCupom();
  } else {
    const int iMeans = static_cast<int>(b.Config().means.size());
    int64_t llLeft = b.Coupon().llSubtotal;
    // Every payment is at least 1, so the loop ends. With 700 left, a payment of 250 leaves 450,
    // and one that covers the rest, perhaps with change, takes the remainder to zero or below. A
    // subtotal of zero gets no payment.
    while (llLeft > 0) {
      const int64_t llPay = random() % 3 == 0 ? llLeft + static_cast<int64_t>(random() % 5000) : 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(llLeft));
      b.Payment(1 + static_cast<int>(random() % static_cast<uint64_t>(iMeans > 0 ? iMeans : 1)), llPay);
      llLeft -= llPay;
    }
    // This cancels a coupon that already carries its payments, while the branch above cancels one
    // before any payment.
    if (random() % 10 == 0) b.CancelCupom();
  }
  // For a day opening the last argument is false and its draw is skipped.
  b.EndCupom(next(), 0, !bDayOpening && random() % 5 == 0);
  return {start.iDay, iSeconds};
}

}  // namespace norvane::test

// Layout and exact bytes of the message table.
#include "evaluate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the table errormessages from three sides: its texts byte by byte, its memory layout, and
// its text lengths in characters. The expected list covers codes 1 to 15, while the two layout
// tests walk all 16 slots, slot 0 included.
struct Message {
    int code;
    const char* utf8; // Polish letters spelt as bytes, independent of the source encoding
    std::size_t bytes;
};

// A literal is split where the next letter is a hex digit, since "\x99" followed directly by "c"
// would be read as one longer escape.
const std::vector<Message> messages = {
    {1, "Brak zamkni\xC4\x99" "cia nawiasu", 24},
    {2, "Zb\xC4\x99" "dne zamkni\xC4\x99" "cie nawiasu", 27},
    {3, "B\xC5\x82\xC4\x85" "d w sk\xC5\x82" "adni wyra\xC5\xBC" "enia", 28},
    {4, "Brak operatora przed nawiasem", 29},
    {5, "Brak wyra\xC5\xBC" "enia po lewej stronie operatora", 42},
    {6, "Funkcja nie istnieje", 20},
    {7, "Nieznany b\xC5\x82\xC4\x85" "d. Nieprzewidziana sytuacja", 41},
    {8, "Zb\xC4\x99" "dny drugi separator dziesi\xC4\x99tny", 35},
    {9, "Brak wyra\xC5\xBC" "enia po prawej stronie operatora", 43},
    {10, "Wyra\xC5\xBC" "enie puste", 16},
    {11, "Brak operatora za nawiasem", 26},
    {12, "B\xC5\x82\xC4\x85" "d dzielenia przez zero", 27},
    {13, "Symbol nieoznaczony", 19},
    {14, "Ujemna warto\xC5\x9B\xC4\x87 argumentu funkcji", 34},
    {15, "Nieokre\xC5\x9Blona warto\xC5\x9B\xC4\x87 funkcji", 31},
};

TEST(ErrorMessages, EachCodeHasItsExactText)
{
    for (const Message& m : messages) {
        SCOPED_TRACE(m.code);
        EXPECT_STREQ(errormessages[m.code], m.utf8);
        EXPECT_EQ(std::strlen(errormessages[m.code]), m.bytes);
    }
}

TEST(ErrorMessages, SlotsOf45BytesEndInZeros)
{
    static_assert(sizeof errormessages == 16 * 45);
    const char* table = &errormessages[0][0];
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        const char* slot = table + 45 * n;
        // The bound keeps the scan inside the slot: a missing terminator yields 45 and fails
        // below.
        const std::size_t length = strnlen(slot, 45);
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, 45u); // the terminator lies inside the slot
        for (std::size_t i = length; i < 45; ++i)
            EXPECT_EQ(slot[i], '\0');
    }
}

TEST(ErrorMessages, EveryTextFitsTheSlotAlsoInASingleByteCodePage)
{
    for (int n = 0; n < 16; ++n) {
        std::size_t characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so code 1 counts 23
        // characters in its 24 bytes.
        for (const char* p = errormessages[n]; *p != '\0'; ++p)
            characters += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
        // One of the 45 bytes is left for the terminator.
        EXPECT_LE(characters, 44u) << "slot " << n;
    }
}

} // namespace

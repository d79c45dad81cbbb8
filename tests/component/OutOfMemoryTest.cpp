// Memory that runs out in the middle of a plot: the control's copies of a grid and of memory
// points, and a redraw by itself. This program's allocations of one size chosen by a test fail,
// as they would where the memory is gone.
#include "SurflixFixture.h"

#include "Exceptions.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<std::size_t> refusedSize{0};

// While alive, every allocation of `size` bytes fails.
struct RefusedAllocations {
    explicit RefusedAllocations(std::size_t size) { refusedSize = size; }
    ~RefusedAllocations() { refusedSize = 0; }
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};
} // namespace

void* operator new(std::size_t size)
{
    if (size != 0 && size == refusedSize.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {
// Sizes that no other allocation of these plots has.
constexpr int columns = 997, rows = 1009;
constexpr std::size_t pointCount = 100003;

std::vector<float> Heights()
{
    std::vector<float> heights;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            heights.push_back(std::sin(column * 0.01f) * std::cos(row * 0.013f));
    return heights;
}

std::vector<float> Triples()
{
    std::vector<float> triples;
    for (std::size_t i = 0; i < pointCount; ++i)
        triples.insert(triples.end(), {std::sin(i * 0.1f), std::cos(i * 0.07f), (i % 100) * 0.01f});
    return triples;
}

class OutOfMemory : public SurflixFixture {
protected:
    void SetUp() override { Prepare(320, 240); }
    QImage Image() { return surflix.Picture()->Bitmap()->Image(); }
};

// The copy of a grid that cannot be made: one plotFailed with the out-of-memory message, no
// plotted; the grid drawn before stays the one that a redraw draws.
TEST_F(OutOfMemory, AGridThatCannotBeCopiedIsReportedOnceAndKeepsTheLastGrid)
{
    const std::vector<float> first = Heights();
    ASSERT_EQ(surflix.slx_drawfromgrid(first, columns, rows), 0);
    const QImage drawn = Image();
    std::vector<float> second = first;
    for (float& height : second)
        height = -height;
    QSignalSpy plotted(&surflix, &TSurflix::plotted), failed(&surflix, &TSurflix::plotFailed);
    {
        const RefusedAllocations refused(second.size() * sizeof(float));
        EXPECT_THROW(surflix.slx_drawfromgrid(second, columns, rows), EOutOfMemory);
    }
    EXPECT_EQ(plotted.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toString(), QString::fromUtf8(EOutOfMemory().what()));
    surflix.slx_redrawlast();
    EXPECT_EQ(Image(), drawn);
}

TEST_F(OutOfMemory, MemoryPointsThatCannotBeCopiedAreReportedOnce)
{
    const std::vector<float> triples = Triples();
    QSignalSpy plotted(&surflix, &TSurflix::plotted), failed(&surflix, &TSurflix::plotFailed);
    {
        const RefusedAllocations refused(pointCount * 3 * sizeof(float));
        EXPECT_THROW(surflix.slx_drawfrompoints(triples), EOutOfMemory);
    }
    EXPECT_EQ(plotted.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toString(), QString::fromUtf8(EOutOfMemory().what()));
    // Nothing was kept: there is no last plot to redraw.
    EXPECT_EQ(surflix.slx_drawfrompoints(triples), 0);
    EXPECT_EQ(plotted.count(), 1);
}

// A redraw by itself that runs out of memory says so and leaves the program running: the next
// resize, with memory again, redraws.
TEST_F(OutOfMemory, ARedrawByItselfOutOfMemoryIsReportedAndTheNextRedraws)
{
    surflix.set_slx_autoredraw(true);
    surflix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surflix));
    const std::vector<float> heights = Heights();
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, columns, rows), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted), failed(&surflix, &TSurflix::plotFailed);
    {
        // The node positions of the grid's columns, which every drawing of it computes.
        const RefusedAllocations refused(columns * sizeof(float));
        surflix.resize(360, 260);
        ASSERT_TRUE(failed.wait(5000));
    }
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toString(), QString::fromUtf8(EOutOfMemory().what()));
    EXPECT_EQ(plotted.count(), 0);
    surflix.resize(300, 200);
    ASSERT_TRUE(plotted.wait(5000));
    EXPECT_EQ(Image().size(), QSize(300, 200));
    EXPECT_EQ(failed.count(), 1);
}
} // namespace

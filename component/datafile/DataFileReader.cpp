#include "DataFileReader.h"

#include "DataFields.h"
#include "DataLayout.h"
#include "DataLines.h"
#include "FloatText.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A field as a message quotes it: at most 40 bytes of it.
std::string quoted(std::string_view field)
{
    constexpr std::size_t shown = 40;
    return "'" + std::string(field.substr(0, shown)) + (field.size() > shown ? "...'" : "'");
}

std::string reasonFor(FieldValue value, std::string_view field)
{
    return quoted(field) + (value == FieldValue::notFinite ? " is not a finite number" : " is not a number");
}

// The 0-based field indices of x, depth and height.
struct ColumnIndices {
    std::size_t of[3];
    std::size_t needed() const { return std::max({of[0], of[1], of[2]}) + 1; }
};

class Reader {
public:
    Reader(const DataFileOptions& options, std::uint64_t maxValues) : options_(options), layout_(maxValues) {}

    DataFile Read(std::FILE* file);

private:
    // False when the reading must end, with file_.error set.
    bool takeLine(std::string_view line);
    bool takeFirstRow(std::string_view row);
    bool takeRow(std::string_view row);
    bool takeMatrixRow(std::string_view row);
    bool resolveColumns(const std::vector<std::string>* header);
    void skip(std::string reason);
    bool tooMany();

    const DataFileOptions& options_;
    DataLayout layout_;
    DataFile file_;
    std::uint64_t line_ = 0;
    char separator_ = 0;
    bool firstRowSeen_ = false;
    int blankLines_ = 0;
    ColumnIndices columns_{};
    // Rows of x, depth and height in white space, the common case, which has a quick reading.
    bool quickRows_ = false;
    std::vector<float> matrixRow_;
};

void Reader::skip(std::string reason)
{
    SkippedRows& skipped = file_.skipped;
    if (skipped.count++ == 0) {
        skipped.firstLine = line_;
        skipped.firstReason = std::move(reason);
    }
}

bool Reader::tooMany()
{
    file_.error = "holds more than " + std::to_string(layout_.MaxNodes())
                  + " points, more than a plot keeps in memory";
    return false;
}

bool Reader::resolveColumns(const std::vector<std::string>* header)
{
    ColumnChoices choices;
    if (!ParseColumnChoices(options_.columns, choices, file_.error))
        return false;
    const ColumnChoice* const chosen[3] = {&choices.x, &choices.depth, &choices.height};
    for (int i = 0; i < 3; ++i) {
        if (chosen[i]->number > 0) {
            columns_.of[i] = chosen[i]->number - 1;
            continue;
        }
        const std::string& name = chosen[i]->name;
        if (!header) {
            file_.error = "has no header row to name its columns, so has no column named '" + name + "'";
            return false;
        }
        const auto named = std::find(header->begin(), header->end(), name);
        if (named == header->end()) {
            file_.error = "has no column named '" + name + "'";
            return false;
        }
        columns_.of[i] = static_cast<std::size_t>(named - header->begin());
    }
    return true;
}

bool Reader::takeFirstRow(std::string_view row)
{
    firstRowSeen_ = true;
    separator_ = options_.separator ? options_.separator : SeparatorOf(row);
    // A first row with a field that is no number names the columns.
    std::vector<std::string> names;
    bool header = false;
    FieldCursor fields(row, separator_);
    for (std::string_view field; fields.Next(field);) {
        float value;
        const FieldValue read = ReadField(field, value);
        header = header || read == FieldValue::notNumber;
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        names.emplace_back(field);
    }
    if (options_.matrix)
        return header || takeMatrixRow(row);
    if (!resolveColumns(header ? &names : nullptr))
        return false;
    quickRows_ = separator_ == ' ' && columns_.of[0] == 0 && columns_.of[1] == 1 && columns_.of[2] == 2;
    return header || takeRow(row);
}

// The first three fields of a row in white space that are short decimals, read a block of bytes
// at a time as the point reader reads them; false for a row that needs the general reading.
// DataLines makes the bytes past the row readable.
bool readThreeShortDecimals(std::string_view row, float (&values)[3])
{
    const char* p = row.data();
    const char* const end = p + row.size();
    for (float& value : values) {
        while (p != end && IsBlank(*p))
            ++p;
        // The number must end at a blank or at the row's end, which the byte there may not show.
        const char* const last = ReadShortDecimal(p, end + 1, value);
        if (!last || (last != end && !IsBlank(*last)))
            return false;
        p = last;
    }
    return true;
}

bool Reader::takeRow(std::string_view row)
{
    float values[3];
    if (quickRows_ && readThreeShortDecimals(row, values))
        return layout_.AddPoint(values[0], values[1], values[2]) || tooMany();
    bool found[3] = {};
    std::size_t index = 0;
    const std::size_t needed = columns_.needed();
    FieldCursor fields(row, separator_);
    for (std::string_view field; index < needed && fields.Next(field); ++index)
        for (int i = 0; i < 3; ++i) {
            if (columns_.of[i] != index)
                continue;
            const FieldValue read = ReadField(field, values[i]);
            if (read == FieldValue::notNumber || read == FieldValue::notFinite) {
                skip(reasonFor(read, field) + " (column " + std::to_string(index + 1) + ")");
                return true;
            }
            found[i] = true;
        }
    if (!found[0] || !found[1] || !found[2]) {
        skip("it has " + std::to_string(index) + (index == 1 ? " field" : " fields") + ", not the "
             + std::to_string(needed) + " that the columns need");
        return true;
    }
    return layout_.AddPoint(values[0], values[1], values[2]) || tooMany();
}

bool Reader::takeMatrixRow(std::string_view row)
{
    matrixRow_.clear();
    FieldCursor fields(row, separator_);
    for (std::string_view field; fields.Next(field);) {
        if (matrixRow_.size() >= layout_.MaxNodes())
            return tooMany();
        float value;
        const FieldValue read = ReadField(field, value);
        if (read == FieldValue::notNumber || read == FieldValue::notFinite) {
            skip(reasonFor(read, field) + " (column " + std::to_string(matrixRow_.size() + 1) + ")");
            return true;
        }
        matrixRow_.push_back(value);
    }
    bool wrongLength;
    if (layout_.AddMatrixRow(matrixRow_, wrongLength))
        return true;
    if (!wrongLength)
        return tooMany();
    skip("it has " + std::to_string(matrixRow_.size()) + " values, not the block's first row's");
    return true;
}

bool Reader::takeLine(std::string_view line)
{
    const std::size_t hash = line.find('#');
    const bool commented = hash != std::string_view::npos;
    const std::string_view row = line.substr(0, hash);
    if (IsBlankLine(row)) {
        // A comment line is no blank line: it parts neither scans nor blocks.
        if (!commented)
            ++blankLines_;
        return true;
    }
    if (blankLines_ > 0 && firstRowSeen_) {
        if (blankLines_ >= 2)
            layout_.EndBlock();
        else
            layout_.EndScan();
    }
    blankLines_ = 0;
    if (!firstRowSeen_)
        return takeFirstRow(row);
    return options_.matrix ? takeMatrixRow(row) : takeRow(row);
}

DataFile Reader::Read(std::FILE* file)
{
    DataLines lines(file);
    std::string_view line;
    for (;;) {
        const DataLines::Outcome outcome = lines.Next(line);
        line_ = lines.LineNumber();
        if (outcome == DataLines::Outcome::end)
            break;
        if (outcome == DataLines::Outcome::binary) {
            file_.error = "holds a NUL byte: it is a binary file, not text";
            return std::move(file_);
        }
        if (outcome == DataLines::Outcome::readError) {
            file_.error = "cannot be read to its end";
            return std::move(file_);
        }
        if (outcome == DataLines::Outcome::tooLong) {
            skip("it is longer than " + std::to_string(DataLines::maxLineLength >> 20) + " MiB");
            continue;
        }
        if (!takeLine(line))
            return std::move(file_);
    }
    file_.blocks = layout_.Finish();
    DataExtent extent;
    if (!ExtentOf(file_.blocks, extent)) {
        file_.error = "holds no rows of numbers that can be drawn";
        if (file_.skipped.count > 0)
            file_.error += "; " + SkippedNote(file_.skipped);
    }
    return std::move(file_);
}
} // namespace

DataFile ReadDataFile(const char* name, const DataFileOptions& options, std::uint64_t maxValues)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name, "rb"));
    if (!file) {
        DataFile unopened;
        unopened.error = "cannot be opened";
        return unopened;
    }
    return Reader(options, maxValues).Read(file.get());
}

std::string SkippedNote(const SkippedRows& skipped)
{
    if (skipped.count == 0)
        return {};
    return "skipped " + std::to_string(skipped.count) + (skipped.count == 1 ? " row" : " rows")
           + " that cannot be read; the first, line " + std::to_string(skipped.firstLine) + ": "
           + skipped.firstReason;
}

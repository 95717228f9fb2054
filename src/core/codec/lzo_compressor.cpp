#include "core/codec/lzo_compressor.h"

#include <lzo/lzo1x.h>

#include <array>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

namespace qdx {

static_assert(LzoError::Ok == LZO_E_OK);
static_assert(LzoError::Error == LZO_E_ERROR);
static_assert(LzoError::OutOfMemory == LZO_E_OUT_OF_MEMORY);
static_assert(LzoError::NotCompressible == LZO_E_NOT_COMPRESSIBLE);
static_assert(LzoError::InputOverrun == LZO_E_INPUT_OVERRUN);
static_assert(LzoError::OutputOverrun == LZO_E_OUTPUT_OVERRUN);
static_assert(LzoError::LookbehindOverrun == LZO_E_LOOKBEHIND_OVERRUN);
static_assert(LzoError::EofNotFound == LZO_E_EOF_NOT_FOUND);
static_assert(LzoError::InputNotConsumed == LZO_E_INPUT_NOT_CONSUMED);
static_assert(LzoError::InvalidArgument == LZO_E_INVALID_ARGUMENT);

namespace {

struct LevelChoice {
    lzo_compress_t compress;
    size_t workMemorySize;   // the library's requirement for this pointer size
};

// Even and odd levels differed only in the decoder; both now use the checked one.
const std::array<LevelChoice, 12> kLevels{{
    {lzo1x_1_compress, LZO1X_1_MEM_COMPRESS},
    {lzo1x_1_compress, LZO1X_1_MEM_COMPRESS},
    {lzo1x_1_compress, LZO1X_1_MEM_COMPRESS},
    {lzo1x_1_compress, LZO1X_1_MEM_COMPRESS},
    {lzo1x_1_11_compress, LZO1X_1_11_MEM_COMPRESS},
    {lzo1x_1_11_compress, LZO1X_1_11_MEM_COMPRESS},
    {lzo1x_1_12_compress, LZO1X_1_12_MEM_COMPRESS},
    {lzo1x_1_12_compress, LZO1X_1_12_MEM_COMPRESS},
    {lzo1x_1_15_compress, LZO1X_1_15_MEM_COMPRESS},
    {lzo1x_1_15_compress, LZO1X_1_15_MEM_COMPRESS},
    {lzo1x_999_compress, LZO1X_999_MEM_COMPRESS},
    {lzo1x_999_compress, LZO1X_999_MEM_COMPRESS},
}};

const LevelChoice& levelChoice(int level)
{
    return (level >= 0 && level < static_cast<int>(kLevels.size())) ? kLevels[static_cast<size_t>(level)]
                                                                    : kLevels[0];
}

auto* bytesIn(std::span<const std::byte> s) { return reinterpret_cast<const lzo_bytep>(s.data()); }
auto* bytesOut(std::byte* p) { return reinterpret_cast<lzo_bytep>(p); }

// The checked decoder against out.size(). The decoder reads the first input
// byte before any bounds check, so an empty input never reaches it.
int expandInto(std::span<const std::byte> in, std::byte* out, size_t capacity, size_t& outLength)
{
    outLength = 0;
    if (in.empty())
        return LZO_E_INPUT_OVERRUN;
    std::byte none{};
    lzo_uint produced = capacity;
    const int rc = lzo1x_decompress_safe(bytesIn(in), in.size(), bytesOut(out ? out : &none),
                                         &produced, nullptr);
    if (rc == LZO_E_OK)
        outLength = produced;
    return rc;
}

} // namespace

struct LzoContext {
    lzo_compress_t compress = nullptr;
    std::unique_ptr<std::byte[]> workMemory;
    size_t workMemorySize = 0;
    // Compression output when the caller's buffer is below the worst case, and
    // decompression output when the work memory is too small. Grows on demand.
    std::vector<std::byte> scratch;
};

bool lzoLibraryReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = lzo_init() == LZO_E_OK; });
    return ready;
}

W_LZO1X_Compressor::W_LZO1X_Compressor() noexcept = default;
W_LZO1X_Compressor::W_LZO1X_Compressor(int level) { create(level); }
W_LZO1X_Compressor::~W_LZO1X_Compressor() = default;
W_LZO1X_Compressor::W_LZO1X_Compressor(W_LZO1X_Compressor&&) noexcept = default;
W_LZO1X_Compressor& W_LZO1X_Compressor::operator=(W_LZO1X_Compressor&&) noexcept = default;

bool W_LZO1X_Compressor::create(int level)
{
    context_.reset();
    if (!lzoLibraryReady()) {
        lastError_ = LZO_E_ERROR;
        return false;
    }
    const LevelChoice& choice = levelChoice(level);
    std::unique_ptr<LzoContext> context(new (std::nothrow) LzoContext);
    if (context)
        context->workMemory.reset(new (std::nothrow) std::byte[choice.workMemorySize]());
    if (!context || !context->workMemory) {
        lastError_ = LZO_E_OUT_OF_MEMORY;
        return false;
    }
    context->compress = choice.compress;
    context->workMemorySize = choice.workMemorySize;
    context_ = std::move(context);
    lastError_ = LZO_E_OK;
    return true;
}

void W_LZO1X_Compressor::destroy() { context_.reset(); }
bool W_LZO1X_Compressor::isCreated() const { return context_ != nullptr; }
size_t W_LZO1X_Compressor::workMemorySize() const { return context_ ? context_->workMemorySize : 0; }
int W_LZO1X_Compressor::lastError() const { return lastError_; }

bool W_LZO1X_Compressor::fail(int code, size_t& outLength)
{
    lastError_ = code;
    outLength = 0;
    return false;
}

bool W_LZO1X_Compressor::compress(std::span<const std::byte> in, std::span<std::byte> out,
                                  size_t& outLength)
{
    if (!context_)
        return fail(LZO_E_ERROR, outLength);
    const size_t bound = lzoCompressBound(in.size());
    // The compressors do not check output bounds, so they only ever write into
    // a buffer of the worst-case size.
    std::byte* target = out.data();
    if (out.size() < bound) {
        try {
            if (context_->scratch.size() < bound)
                context_->scratch.resize(bound);
        } catch (const std::bad_alloc&) {
            return fail(LZO_E_OUT_OF_MEMORY, outLength);
        }
        target = context_->scratch.data();
    }
    lzo_uint produced = 0;
    const int rc = context_->compress(bytesIn(in), in.size(), bytesOut(target), &produced,
                                      context_->workMemory.get());
    if (rc != LZO_E_OK)
        return fail(rc, outLength);
    if (produced >= in.size())
        return fail(LZO_E_NOT_COMPRESSIBLE, outLength);
    if (produced > out.size())
        return fail(LZO_E_OUTPUT_OVERRUN, outLength);
    if (target != out.data())
        std::memcpy(out.data(), target, produced);
    lastError_ = LZO_E_OK;
    outLength = produced;
    return true;
}

bool W_LZO1X_Compressor::compressInPlace(std::span<std::byte> data, size_t& outLength)
{
    if (!context_)
        return fail(LZO_E_ERROR, outLength);
    const size_t bound = lzoCompressBound(data.size());
    try {
        if (context_->scratch.size() < bound)
            context_->scratch.resize(bound);
    } catch (const std::bad_alloc&) {
        return fail(LZO_E_OUT_OF_MEMORY, outLength);
    }
    lzo_uint produced = 0;
    const int rc = context_->compress(bytesIn(data), data.size(), bytesOut(context_->scratch.data()),
                                      &produced, context_->workMemory.get());
    if (rc != LZO_E_OK)
        return fail(rc, outLength);
    if (produced >= data.size())
        return fail(LZO_E_NOT_COMPRESSIBLE, outLength);
    std::memcpy(data.data(), context_->scratch.data(), produced);
    lastError_ = LZO_E_OK;
    outLength = produced;
    return true;
}

bool W_LZO1X_Compressor::decompress(std::span<const std::byte> in, std::span<std::byte> out,
                                    size_t& outLength)
{
    if (!context_)
        return fail(LZO_E_ERROR, outLength);
    lastError_ = expandInto(in, out.data(), out.size(), outLength);
    return lastError_ == LZO_E_OK;
}

bool W_LZO1X_Compressor::decompressInPlace(std::span<std::byte> buffer, size_t inLength,
                                           size_t& outLength)
{
    if (!context_)
        return fail(LZO_E_ERROR, outLength);
    if (inLength > buffer.size())
        return fail(LZO_E_INVALID_ARGUMENT, outLength);
    // Expand into the work memory (no allocation for packet-sized data), or
    // into the scratch when the capacity exceeds it, then copy back.
    std::byte* target = context_->workMemory.get();
    if (buffer.size() > context_->workMemorySize) {
        try {
            if (context_->scratch.size() < buffer.size())
                context_->scratch.resize(buffer.size());
        } catch (const std::bad_alloc&) {
            return fail(LZO_E_OUT_OF_MEMORY, outLength);
        }
        target = context_->scratch.data();
    }
    lastError_ = expandInto(buffer.first(inLength), target, buffer.size(), outLength);
    if (lastError_ != LZO_E_OK)
        return false;
    std::memcpy(buffer.data(), target, outLength);
    return true;
}

std::optional<QByteArray> lzoExpand(QByteArrayView in, size_t capacity)
{
    if (capacity > static_cast<size_t>(std::numeric_limits<qsizetype>::max()) / 2)
        return std::nullopt;
    const auto input = std::as_bytes(std::span(in.data(), static_cast<size_t>(in.size())));
    // First into room for what the block is likely to hold (a length byte of
    // a long run stands for at most 255 output bytes), not the whole cap: a
    // small block then costs a small buffer. Only a block that overruns that
    // room is expanded again with the whole cap, so the result is the same.
    const size_t likely = std::min(capacity, 256 * input.size() + 1024);
    for (size_t room : {likely, capacity}) {
        QByteArray out;
        try {
            out = QByteArray(static_cast<qsizetype>(room), Qt::Uninitialized);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        size_t produced = 0;
        const int rc = expandInto(input, reinterpret_cast<std::byte*>(out.data()), room, produced);
        if (rc == LZO_E_OUTPUT_OVERRUN && room < capacity)
            continue;
        if (rc != LZO_E_OK)
            return std::nullopt;
        out.resize(static_cast<qsizetype>(produced));
        // Do not keep a generous capacity allocated behind a small result.
        if (produced < room / 2)
            out.squeeze();
        return out;
    }
    return std::nullopt;
}

std::optional<size_t> lzoExpandInto(QByteArrayView in, std::span<std::byte> out)
{
    size_t produced = 0;
    const auto input = std::as_bytes(std::span(in.data(), static_cast<size_t>(in.size())));
    if (expandInto(input, out.data(), out.size(), produced) != LZO_E_OK)
        return std::nullopt;
    return produced;
}

} // namespace qdx

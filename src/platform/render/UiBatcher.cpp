/*
 * Sorts quads into batches while keeping the painted result of strict submission order. A quad is
 * filled in at the end of quads_, then Place asks BatchFor for a batch and links the quad onto
 * that batch's chain by index. Gather later walks the chains in batch order to produce one
 * contiguous vertex array.
 */
#include "platform/render/UiBatcher.h"

#include <cstddef>
#include <iterator>

#include <glm/common.hpp>

namespace {
// Bounds that touch or come within a pixel may share a pixel.
bool Near(glm::vec2 lowA, glm::vec2 highA, glm::vec2 lowB, glm::vec2 highB) {
    // With B ending at x = 10, an A starting at 11 still counts as near, but one starting at 11.5
    // does not.
    return lowA.x <= highB.x + 1.0f && lowB.x <= highA.x + 1.0f && lowA.y <= highB.y + 1.0f &&
           lowB.y <= highA.y + 1.0f;
}
}  // namespace

void UiBatcher::Reserve() {
    quads_.reserve(256);
    batches_.reserve(64);
}

void UiBatcher::Clear() {
    quads_.clear();
    batches_.clear();
}

bool UiBatcher::Overlaps(const Batch& batch, const Quad& quad) const {
    if (!Near(batch.low, batch.high, quad.low, quad.high)) {
        return false;
    }
    // A false overlap here can only cost an extra batch, never a wrong drawing order.
    if (batch.quads > kMaxQuadsSearched) {
        return true;
    }
    for (int32_t q = batch.first; q >= 0; q = quads_[q].next) {
        if (Near(quads_[q].low, quads_[q].high, quad.low, quad.high)) {
            return true;
        }
    }
    return false;
}

void UiBatcher::Place(int variant, GLuint texture) {
    const auto index = static_cast<int32_t>(quads_.size() - 1);
    const Quad& quad = quads_.back();
    Batch& batch = batches_[BatchFor(quad, variant, texture)];
    // Appending at the tail keeps quads of one batch in submission order, which matters where they
    // overlap each other.
    if (batch.last >= 0) {
        quads_[batch.last].next = index;
    } else {
        batch.first = index;
    }
    batch.last = index;
    batch.quads += 1;
    batch.low = glm::min(batch.low, quad.low);
    batch.high = glm::max(batch.high, quad.high);
}

size_t UiBatcher::BatchFor(const Quad& quad, int variant, GLuint texture) {
    const auto same = [&](const Batch& b) { return b.variant == variant && b.texture == texture; };
    // The last batch is drawn after everything else, so joining it needs no overlap test.
    if (!batches_.empty() && same(batches_.back())) {
        return batches_.size() - 1;
    }
    // It must draw after the last batch it overlaps: into the first batch of its kind from
    // there on, or else into a new batch right after that one.
    size_t after = 0;  // one past the last batch it overlaps
    for (size_t b = batches_.size(); b-- > 0;) {
        if (Overlaps(batches_[b], quad)) {
            after = b + 1;
            break;
        }
    }
    // The search starts at the overlapped batch itself, since a quad appended there still draws
    // after its quads. With batches A, B and a new A quad touching only B, `after` is 2 and a
    // third batch is made; touching only A, it joins batch 0.
    for (size_t b = after > 0 ? after - 1 : 0; b < batches_.size(); ++b) {
        if (same(batches_[b])) {
            return b;
        }
    }
    Batch fresh;
    fresh.variant = variant;
    fresh.texture = texture;
    // Starting from the quad's own bounds keeps the default zeros from stretching the batch to the
    // screen origin.
    fresh.low = quad.low;
    fresh.high = quad.high;
    batches_.insert(batches_.begin() + static_cast<std::ptrdiff_t>(after), fresh);
    return after;
}

void UiBatcher::Gather(std::vector<Vertex>& vertices) {
    vertices.clear();
    for (Batch& batch : batches_) {
        // Counted in quads, not vertices: batches of 3 and 2 quads start at 0 and 3.
        batch.firstVertexQuad = static_cast<uint32_t>(vertices.size() / 4);
        for (int32_t q = batch.first; q >= 0; q = quads_[q].next) {
            vertices.insert(vertices.end(), std::begin(quads_[q].corners),
                            std::end(quads_[q].corners));
        }
    }
}

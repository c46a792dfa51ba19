#pragma once
// The output's sources kept holding one clip's buffer, so that playing the clip again costs
// OpenAL nothing: the library makes a new queue entry each time a buffer is attached to a source,
// and has no call that swaps one without it. An AudioClip owns its voices; a source playing the
// clip once borrows one that is not sounding, and the lease it gets says whether the voice is
// still its own (another play may take it over once it has finished). Main thread only.
#include <cstdint>
#include <vector>

class ClipVoices {
  public:
    // One borrowing of a voice: its place in the list and the number of the borrowing.
    struct Lease {
        int index = -1;
        uint64_t serial = 0;
    };

    ClipVoices() = default;
    ~ClipVoices();
    ClipVoices(const ClipVoices&) = delete;
    ClipVoices& operator=(const ClipVoices&) = delete;

    // Makes voices holding `buffer` (the clip's, on the open output) until `count` are kept;
    // fewer where the output makes no more sources.
    void Keep(unsigned buffer, int count);
    // A voice holding `buffer` that is not sounding, for a new play: a kept one when there is
    // one, else one made now. An empty lease (index -1) when the output cannot make another.
    Lease Borrow(unsigned buffer);
    // The source of `lease` while the lease holds; 0 once the voice was borrowed again, or the
    // output closed or changed.
    unsigned Held(const Lease& lease) const;
    // Adds the sources of the voices not sounding to `sources`.
    void AppendIdle(std::vector<unsigned>& sources) const;
    // Voices kept on the open output.
    int Count() const;
    // Stops and deletes every voice (before the clip's buffer goes, which OpenAL refuses to
    // delete while a source holds it).
    void Release();

  private:
    struct Voice {
        unsigned source = 0;
        uint64_t serial = 0;
    };

    // Forgets voices made for an earlier output: their handles died with it.
    void DropStale();
    // Makes one more voice holding `buffer`; false when the output refuses.
    bool MakeVoice(unsigned buffer);

    std::vector<Voice> voices_;
    uint32_t generation_ = 0;
    uint64_t nextSerial_ = 1;
};

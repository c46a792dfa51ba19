/*
 * Lends out OpenAL sources that already hold one buffer, naming each loan by list index and serial
 * number. Keep fills the list ahead of time and Borrow searches it, both first discarding entries
 * from an earlier output. Held and AppendIdle are const and cannot discard, so they compare the
 * generation themselves.
 */
#include "platform/audio/ClipVoices.h"

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"

ClipVoices::~ClipVoices() {
    Release();
}

void ClipVoices::Keep(unsigned buffer, int count) {
    DropStale();
    if (buffer == 0 || !AudioDevice::IsOpen()) {
        return;
    }
    voices_.reserve(static_cast<size_t>(count));
    while (Count() < count && MakeVoice(buffer)) {
    }
}

ClipVoices::Lease ClipVoices::Borrow(unsigned buffer) {
    DropStale();
    if (!AudioDevice::IsOpen()) {
        return {};
    }
    int chosen = -1;
    for (size_t i = 0; i < voices_.size() && chosen < 0; ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(voices_[i].source, AL_SOURCE_STATE, &state);
        // Anything but playing counts as free, even a source not yet started, so a borrower must
        // start its source before the next Borrow or the same voice may be lent twice.
        chosen = state != AL_PLAYING ? static_cast<int>(i) : chosen;
    }
    // Every kept voice sounds: one more, which allocates (the source, its queue entry), and is
    // kept for the plays after.
    if (chosen < 0 && buffer != 0 && MakeVoice(buffer)) {
        chosen = Count() - 1;
    }
    if (chosen < 0) {
        return {};
    }
    // A new number ends the earlier loan: if voice 0 went out as serial 1 and now as 2, Held
    // compares 2 with the old lease's 1 and gives 0.
    voices_[chosen].serial = nextSerial_++;
    return {chosen, voices_[chosen].serial};
}

unsigned ClipVoices::Held(const Lease& lease) const {
    if (lease.index < 0 || generation_ != AudioDevice::Generation() || !AudioDevice::IsOpen() ||
        lease.index >= Count()) {
        return 0;
    }
    const Voice& voice = voices_[lease.index];
    return voice.serial == lease.serial ? voice.source : 0;
}

void ClipVoices::AppendIdle(std::vector<unsigned>& sources) const {
    if (generation_ != AudioDevice::Generation() || !AudioDevice::IsOpen()) {
        return;
    }
    for (const Voice& voice : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            sources.push_back(voice.source);
        }
    }
}

int ClipVoices::Count() const {
    return static_cast<int>(voices_.size());
}

void ClipVoices::Release() {
    // Handles from an earlier output must not reach OpenAL, where they could name unrelated
    // sources.
    if (generation_ == AudioDevice::Generation() && AudioDevice::IsOpen()) {
        for (const Voice& voice : voices_) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
    }
    voices_.clear();
}

void ClipVoices::DropStale() {
    if (generation_ != AudioDevice::Generation() || !AudioDevice::IsOpen()) {
        voices_.clear();
        generation_ = AudioDevice::Generation();
    }
}

bool ClipVoices::MakeVoice(unsigned buffer) {
    const unsigned source = AudioDevice::MakeSource();
    if (source == 0) {
        return false;
    }
    // Clears any older error, which OpenAL keeps until read and which would make this attach look
    // failed.
    alGetError();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return false;
    }
    // Serial 0 matches no loan, since Borrow numbers from 1.
    voices_.push_back({source, 0});
    return true;
}

#include "platform/audio/ClipQueue.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/ClipName.h"
#include "platform/audio/ScoreParser.h"
#include "platform/audio/ScoreRender.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::clip_queue {

namespace {

struct Job {
    std::shared_ptr<AudioClip> clip;
    synth::Score score;  // kept: a released clip is rendered again from it
    bool started = false;
    int voices = 0;  // voices sounding the clip
};
using JobRef = std::shared_ptr<Job>;

// A tune's float buffers are megabytes; glibc keeps freed ones unless asked to give them back.
void giveMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

class Queue {
  public:
    Queue() {
#if defined(__GLIBC__)
        // glibc raises its mmap threshold as big blocks are freed, after which a tune's buffers
        // come from a heap (the worker's own) that keeps their pages. A fixed threshold gives
        // every big block back to the system the moment it is freed.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    }

    ~Queue() {
#if FC_THREADS
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
#endif
    }

    std::shared_ptr<const AudioClip> score(const std::string& file, std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = byFile_.find(file); it != byFile_.end()) return it->second->clip;
        auto job = std::make_shared<Job>();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            error = file + ": cannot open file";
            return nullptr;
        }
        if (!synth::parseScore(text.str(), file, job->score, error)) return nullptr;
        job->clip = std::make_shared<AudioClip>();
        job->clip->name = clipNameOf(file);
        job->clip->ready = ReadyFlag(false);
        byFile_[file] = job;
        byClip_[job->clip.get()] = job;
        return job->clip;
    }

    void need(const AudioClip& clip) {
        std::unique_lock<std::mutex> lock(mutex_);
        JobRef job = waiting(clip);
        if (!job) return;
        if (rendering_ == Rendering::Inline) return renderOrWait(job, lock);
        if (std::find(wanted_.begin(), wanted_.end(), job) == wanted_.end()) wanted_.push_back(job);
        if (rendering_ == Rendering::Worker) startWorker();
    }

    void finish(const AudioClip& clip) {
        std::unique_lock<std::mutex> lock(mutex_);
        JobRef job = waiting(clip);
        if (!job) return;
        if (job == inHand_) {  // Frames: the tracks rendered so far are redone here
            inHand_.reset();
            renderer_.reset();
            job->started = false;
        }
        renderOrWait(job, lock);
    }

    bool framesPending() {
        std::lock_guard<std::mutex> lock(mutex_);
        return rendering_ == Rendering::Frames && (inHand_ || !wanted_.empty());
    }
    void step() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (rendering_ != Rendering::Frames) return;
        if (!inHand_) {
            if (wanted_.empty()) return;
            inHand_ = wanted_.front();
            wanted_.pop_front();
            inHand_->started = true;
            renderer_ = std::make_unique<synth::ScoreRenderer>(inHand_->score);
        }
        renderer_->work(kFrameUnits);
        if (!renderer_->done()) return;
        renderer_->finish(*inHand_->clip);
        renderer_.reset();
        complete(*std::exchange(inHand_, nullptr));
        lock.unlock();
        giveMemoryBack();
    }

    void sounding(const AudioClip& clip, int change) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = byClip_.find(&clip);
        if (it == byClip_.end()) return;
        it->second->voices += change;
        if (change <= 0 || rendering_ != Rendering::Worker || !isTune(*it->second)) return;
        for (auto& [c, job] : byClip_)
            if (job != it->second && isTune(*job) && job->voices == 0) release(*job);
    }

    int voicesOf(const AudioClip& clip) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = byClip_.find(&clip);
        return it == byClip_.end() ? 0 : it->second->voices;
    }

    void setRendering(Rendering r) {
        std::lock_guard<std::mutex> lock(mutex_);
        rendering_ = r;
        if (r == Rendering::Worker && !wanted_.empty()) startWorker();
        wake_.notify_all();
    }

    Rendering rendering() {
        std::lock_guard<std::mutex> lock(mutex_);
        return rendering_;
    }

  private:
    // The job of a clip still to be rendered, or null.
    JobRef waiting(const AudioClip& clip) {
        if (clip.ready.get()) return nullptr;
        auto it = byClip_.find(&clip);
        return it == byClip_.end() ? nullptr : it->second;
    }

    // Engines on several threads share a clip: the first renders it, the others wait for it.
    void renderOrWait(const JobRef& job, std::unique_lock<std::mutex>& lock) {
        if (!job->started) return renderHere(job, lock);
        done_.wait(lock, [&] { return job->clip->ready.get(); });
    }

    void renderHere(const JobRef& job, std::unique_lock<std::mutex>& lock) {
        job->started = true;
        wanted_.erase(std::remove(wanted_.begin(), wanted_.end(), job), wanted_.end());
        lock.unlock();
        render(*job);
        lock.lock();
        complete(*job);
        lock.unlock();
        giveMemoryBack();
    }

    // On whichever thread: nothing thrown may leave it (a worker's exception ends the process).
    // A clip that cannot be made stays silent, with a line saying so.
    static void render(Job& job) {
        try {
            synth::renderScore(job.score, *job.clip);
        } catch (const std::exception& e) {
            job.clip->samples.clear();
            job.clip->samples.shrink_to_fit();
            std::cerr << "clip " << job.clip->name << " could not be synthesised (" << e.what()
                      << "); it stays silent\n";
        }
    }

    static bool isTune(const Job& job) {
        return job.score.loopBars > 0;
    }

    // Called locked, for a clip no voice sounds: none reads its samples now, and none can start
    // before the lock is let go.
    static void release(Job& job) {
        if (!job.clip->ready.get()) return;  // not made yet, or being made
        job.clip->ready = ReadyFlag(false);
        std::vector<std::int16_t>().swap(job.clip->samples);
        job.started = false;
    }

    // Called locked, once the samples are final.
    void complete(Job& job) {
        job.clip->ready.set();
        done_.notify_all();
    }

    void startWorker() {
#if FC_THREADS
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        wake_.notify_all();
#endif
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] {
                return stopping_ || (rendering_ == Rendering::Worker && !wanted_.empty());
            });
            if (stopping_) return;
            JobRef job = wanted_.front();
            renderHere(job, lock);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: work or stop
    std::condition_variable done_;  // waiters: a clip became ready
    std::map<std::string, JobRef> byFile_;
    std::map<const AudioClip*, JobRef> byClip_;
    std::deque<JobRef> wanted_;
    JobRef inHand_;  // Frames: the clip being rendered a track at a time
    std::unique_ptr<synth::ScoreRenderer> renderer_;
    Rendering rendering_ = Rendering::Inline;
    bool stopping_ = false;
#if FC_THREADS
    std::thread worker_;  // last: it is joined before the members it uses go
#endif
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

std::shared_ptr<const AudioClip> score(const std::string& file, std::string& error) {
    return queue().score(file, error);
}
void need(const AudioClip& clip) {
    queue().need(clip);
}
void finish(const AudioClip& clip) {
    queue().finish(clip);
}
void step() {
    queue().step();
}
bool framesPending() {
    return queue().framesPending();
}
void sounding(const AudioClip& clip, int change) {
    queue().sounding(clip, change);
}
int voicesOf(const AudioClip& clip) {
    return queue().voicesOf(clip);
}
void setRendering(Rendering rendering) {
    queue().setRendering(rendering);
}
Rendering rendering() {
    return queue().rendering();
}

Rendering inBackground() {
#if !FC_THREADS
    return Rendering::Frames;
#else
    return Rendering::Worker;
#endif
}

}  // namespace engine::clip_queue

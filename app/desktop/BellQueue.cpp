#include "app/desktop/BellQueue.h"

namespace ayatile::app {

void BellQueue::post() {
    {
        const std::scoped_lock lock(mutex_);
        pending_ = now_();
    }
    posted_.notify_one();
}

BellQueue::Clock::time_point BellQueue::take() {
    std::unique_lock lock(mutex_);
    while (!pending_.has_value()) {
        posted_.wait(lock);
    }
    const Clock::time_point posted = *pending_;
    pending_.reset();
    return posted;
}

bool BellQueue::waiting() {
    const std::scoped_lock lock(mutex_);
    return pending_.has_value();
}

void BellQueue::serve(BellPlayer& player, const std::function<SoundWish()>& wish) {
    const Clock::time_point posted = take();
    if (stale(posted)) {
        return;
    }
    const SoundWish asked = wish();
    if (asked.heard && !stale(posted)) {
        ring(player, asked.theme, posted);
    }
}

void BellQueue::ring(BellPlayer& player, const std::string& theme, Clock::time_point posted) {
    // A connection that broke (a server restarted since) is found out by the request that fails on it: one
    // new connection, then give up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!player.connect() || stale(posted)) {
            return;
        }
        if (!player.answers()) {
            continue;
        }
        // The server answered: a play sent now starts now, unless it went stale while the server took its
        // time.
        if (stale(posted)) {
            return;
        }
        switch (player.play(theme)) {
            case BellPlayer::Played::Yes:
                if (stale(posted)) {
                    player.cancel();
                }
                return;
            case BellPlayer::Played::Silent:
                return;
            case BellPlayer::Played::Broken:
                break;
        }
    }
    player.giveUp();
}

}  // namespace ayatile::app

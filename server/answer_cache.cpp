// The answer cache: an LRU list over a hash map, with a table of answers in computation.
#include "server/answer_cache.h"

#include <utility>

namespace tithi::server {

namespace {

// The bytes an entry is counted as: its body and its key twice (the map and the list).
std::size_t EntryBytes(const std::string& key, const Answer& answer) {
  return answer.body->size() + 2 * key.size() + answer.contentType.size() +
         answer.cacheControl.size();
}

}  // namespace

std::shared_ptr<const Answer> AnswerCache::Get(const std::string& key,
                                               const std::function<Answer()>& compute) {
  std::shared_ptr<Pending> pending;
  {
    std::unique_lock lock(mutex_);
    if (const auto it = entries_.find(key); it != entries_.end()) {
      uses_.splice(uses_.begin(), uses_, it->second.use);
      return it->second.answer;
    }
    if (const auto it = pending_.find(key); it != pending_.end()) {
      const std::shared_ptr<Pending> other = it->second;
      finished_.wait(lock, [&other] { return other->done; });
      return other->answer;
    }
    pending = std::make_shared<Pending>();
    pending_[key] = pending;
  }
  // Computed outside the lock; an exception still releases the waiting requests.
  std::shared_ptr<const Answer> answer;
  try {
    Answer computed = compute();
    if (!computed.body) computed.body = std::make_shared<const std::string>();
    answer = std::make_shared<const Answer>(std::move(computed));
  } catch (...) {
    Answer failed;
    failed.status = 500;
    failed.contentType = "text/plain; charset=utf-8";
    failed.body = std::make_shared<const std::string>("The answer could not be computed.\n");
    failed.cacheControl = "no-store";
    answer = std::make_shared<const Answer>(std::move(failed));
  }
  {
    std::lock_guard lock(mutex_);
    pending->answer = answer;
    pending->done = true;
    pending_.erase(key);
    if (answer->status == 200) Keep(key, answer);
  }
  finished_.notify_all();
  return answer;
}

// Keeps `answer` under `key` (the lock held), the least recently used ones dropped first to
// stay within the bound; an answer larger than the bound is not kept.
void AnswerCache::Keep(const std::string& key, const std::shared_ptr<const Answer>& answer) {
  const std::size_t size = EntryBytes(key, *answer);
  if (size > maxBytes_) return;
  while (bytes_ + size > maxBytes_ && !uses_.empty()) {
    const auto old = entries_.find(uses_.back());
    bytes_ -= EntryBytes(old->first, *old->second.answer);
    entries_.erase(old);
    uses_.pop_back();
  }
  uses_.push_front(key);
  entries_[key] = Entry{answer, uses_.begin()};
  bytes_ += size;
}

std::shared_ptr<const Answer> AnswerCache::Find(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  uses_.splice(uses_.begin(), uses_, it->second.use);
  return it->second.answer;
}

std::size_t AnswerCache::Bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void AnswerCache::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  uses_.clear();
  bytes_ = 0;
}

}  // namespace tithi::server

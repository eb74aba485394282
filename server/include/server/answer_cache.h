// The service's answers kept in memory: least recently used first out, bounded in bytes, and
// an answer asked for by several requests at once computed by one of them only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tithi::server {

// A computed answer.
struct Answer {
  int status = 200;
  std::string contentType;
  std::shared_ptr<const std::string> body;  // never null once computed
  std::string cacheControl;
};

class AnswerCache {
 public:
  // A cache of at most `maxBytes` bytes of bodies and keys; 0 keeps nothing (each answer is
  // still computed once for the requests waiting on it).
  explicit AnswerCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // The answer of `key`: the one kept, else the one another thread is computing (waited
  // for), else `compute()` run on this thread. Only status 200 answers are kept; an answer
  // larger than the whole cache is returned without being kept.
  std::shared_ptr<const Answer> Get(const std::string& key, const std::function<Answer()>& compute);

  // The answer kept for `key` (now the most recently used), or null.
  std::shared_ptr<const Answer> Find(const std::string& key);

  // The bytes kept now (bodies and keys).
  std::size_t Bytes() const;

  // Forgets every answer kept (after a reload).
  void Clear();

 private:
  struct Entry {
    std::shared_ptr<const Answer> answer;
    std::list<std::string>::iterator use;  // its place in uses_
  };
  // An answer being computed, for the requests that wait on it.
  struct Pending {
    std::shared_ptr<const Answer> answer;
    bool done = false;
  };
  void Keep(const std::string& key, const std::shared_ptr<const Answer>& answer);

  std::size_t maxBytes_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::size_t bytes_ = 0;
  std::list<std::string> uses_;  // keys, most recently used first
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, std::shared_ptr<Pending>> pending_;
};

}  // namespace tithi::server

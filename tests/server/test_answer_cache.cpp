// The answer cache: identical concurrent requests computed once, the byte bound kept with
// the least recently used answer out first, only complete answers kept.
#include "server/answer_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tithi::server {
namespace {

// Builds answers of a chosen size and status, which the tests feed to the cache through callbacks
// that count their runs. A callback runs when the cache has no answer to give, so the counter
// tells a kept answer from a recomputed one. Sizes are picked against the cache's bound, and the
// byte count is read back to see what stayed.
Answer Body(std::size_t bytes, int status = 200) {
  Answer answer;
  answer.status = status;
  answer.body = std::make_shared<const std::string>(bytes, 'x');
  return answer;
}

TEST(AnswerCache, ConcurrentIdenticalRequestsAreComputedOnce) {
  AnswerCache cache(1 << 20);
  std::atomic<int> computed{0};
  // Sized before the threads start: each thread writes just its own element, so no lock is needed,
  // and the elements are read after the joins.
  std::vector<std::shared_ptr<const Answer>> got(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] {
      got[i] = cache.Get("feed", [&] {
        ++computed;
        // Holds the first computation open long enough for the other threads to ask for the same
        // key while it runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Body(100);
      });
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(computed.load(), 1);
  for (const auto& answer : got) EXPECT_EQ(answer.get(), got.front().get());
}

TEST(AnswerCache, KeepsItsByteBoundDroppingTheLeastRecentlyUsed) {
  AnswerCache cache(1000);
  int computed = 0;
  const auto get = [&](const std::string& key) {
    // Three bodies of 290 bytes make 870 and fit in 1000; a fourth would make 1160, so "d" forces
    // one out.
    return cache.Get(key, [&] {
      ++computed;
      return Body(290);
    });
  };
  get("a");
  get("b");
  get("c");  // 3 x ~292 bytes fill the cache
  get("a");  // used again: "b" is now the oldest
  get("d");  // pushes "b" out
  EXPECT_LE(cache.Bytes(), 1000u);
  EXPECT_EQ(computed, 4);
  get("a");
  get("c");
  get("d");
  EXPECT_EQ(computed, 4) << "the answers used most recently are kept";
  get("b");
  EXPECT_EQ(computed, 5) << "the least recently used answer was dropped";
  EXPECT_LE(cache.Bytes(), 1000u);
}

TEST(AnswerCache, KeepsNeitherRefusalsNorAnswersLargerThanItself) {
  AnswerCache cache(1000);
  int computed = 0;
  for (int round = 0; round < 2; ++round) {
    cache.Get("refused", [&] {
      ++computed;
      return Body(10, 400);
    });
    cache.Get("huge", [&] {
      ++computed;
      return Body(5000);
    });
  }
  // Two keys over two rounds give 4 runs: status 400 and a body of 5000 bytes against a bound of
  // 1000 are both computed afresh.
  EXPECT_EQ(computed, 4);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(AnswerCache, AComputationThatThrowsIsA500ForEveryWaiter) {
  AnswerCache cache(1000);
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void. The exception must not leave Get; it comes back as status 500.
  const auto answer = cache.Get("x", []() -> Answer { throw std::runtime_error("boom"); });
  EXPECT_EQ(answer->status, 500);
  const auto again = cache.Get("x", [] { return Body(5); });
  EXPECT_EQ(again->status, 200) << "a failed computation is not kept";
}

}  // namespace
}  // namespace tithi::server

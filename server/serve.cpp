// The service on libmicrohttpd: options, the daemon and its hooks (connection notices, the
// access log, the header limit, the watchdog of deadlines), signals and the clean stop.
#include "server/serve.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "server/service.h"

namespace tithi::server {

namespace {

using Clock = std::chrono::steady_clock;

// The options of the service, with their defaults.
struct ServeOptions {
  std::string listen = "127.0.0.1:8080";
  DataOptions data;
  ServiceLimits limits;
  unsigned maxConnections = 1024;       // connections at once
  std::size_t maxHeaderBytes = 8192;    // the request line and the headers
  unsigned requestsPerConnection = 100; // then the connection is closed
  unsigned readTimeoutSeconds = 5;      // no byte for this long: the connection is closed
  unsigned writeTimeoutSeconds = 10;    // an answer not taken in this long: closed
  unsigned requestDeadlineSeconds = 7;  // a request not in full this long after it began
  unsigned threads = 0;                 // 0: one a core, 4 at least
  bool trustProxy = false;              // the client from X-Forwarded-For
};

// One connection, as the watchdog sees it.
struct Connection {
  enum class Phase {
    Reading,    // a request arriving: the whole-request deadline holds
    Computing,  // its answer being made: no deadline of the client's
    Writing,    // the answer being sent: the write timeout holds
  };
  int fd = -1;
  Phase phase = Phase::Reading;
  Clock::time_point since;     // when the present phase began
  unsigned requests = 0;       // answered on this connection
};

// One request, from its request line to its completion.
struct RequestLog {
  Clock::time_point start;
  std::string uri;
  std::string client;
  std::string method;
  int status = 0;
  std::size_t bytes = 0;
  bool headersSeen = false;  // the handler was called once: the answer follows the body
};

// What the daemon's hooks share.
struct ServerState {
  ServeOptions options;
  Service* service = nullptr;
  std::mutex mutex;  // connections and inFlight
  std::map<int, Connection*> connections;
  int inFlight = 0;
  std::condition_variable idle;
  std::mutex logMutex;
};

// `text` with control bytes as "?", for a log line.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 2048));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// The UT time of now, "2027-01-03T03:50:00Z".
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Writes one line to standard error, whole.
void LogLine(ServerState& state, const std::string& line) {
  std::lock_guard lock(state.logMutex);
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// Percent-decodes `text` in place ("+" as a blank), leaving "%00" and malformed escapes as
// they stand, so that no NUL byte enters a path or a value; the new length.
size_t Unescape(void*, MHD_Connection*, char* text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in == '+') {
      *out++ = ' ';
    } else if (*in == '%' && in[1] != '\0' && in[2] != '\0' && hex(in[1]) >= 0 && hex(in[2]) >= 0 &&
               (hex(in[1]) | hex(in[2])) != 0) {
      *out++ = static_cast<char>(hex(in[1]) * 16 + hex(in[2]));
      in += 2;
    } else {
      *out++ = *in;
    }
  }
  *out = '\0';
  return static_cast<size_t>(out - text);
}

// The library's notice of a request line read: the request's log record (its start and
// URI), counted as in progress until Completed.
void* UriLog(void* cls, const char* uri, MHD_Connection*) {
  auto& state = *static_cast<ServerState*>(cls);
  auto* log = new RequestLog;
  log->start = Clock::now();
  log->uri = uri != nullptr ? uri : "";
  std::lock_guard lock(state.mutex);
  ++state.inFlight;
  return log;
}

// The library's notice of a request finished (answered, or its connection closed): its
// access-log line, the count of requests in progress lowered, the connection reading again.
void Completed(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
  auto& state = *static_cast<ServerState*>(cls);
  auto* log = static_cast<RequestLog*>(*context);
  *context = nullptr;
  if (log == nullptr) return;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - log->start).count();
  if (log->client.empty()) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char text[INET6_ADDRSTRLEN] = "-";
    if (info != nullptr && info->client_addr != nullptr) {
      const sockaddr* address = info->client_addr;
      if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
      else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    log->client = text;
  }
  // Status 0: the library answered the request itself (a malformed or oversized one).
  char tail[64];
  if (log->status == 0)
    std::snprintf(tail, sizeof tail, " - %zu %.1fms", log->bytes, ms);
  else
    std::snprintf(tail, sizeof tail, " %d %zu %.1fms", log->status, log->bytes, ms);
  LogLine(state, UtcNow() + " " + log->client + " " + Printable(log->method.empty() ? "-" : log->method) +
                     " " + Printable(log->uri) + tail);
  delete log;
  {
    std::lock_guard lock(state.mutex);
    --state.inFlight;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info != nullptr && info->socket_context != nullptr) {
      auto* open = static_cast<Connection*>(info->socket_context);
      open->phase = Connection::Phase::Reading;
      open->since = Clock::now();
    }
  }
  state.idle.notify_all();
}

// The library's notice of a connection opened or closed: its record for the watchdog made
// or dropped (under the lock the watchdog holds, before the library closes the socket).
void ConnectionNotice(void* cls, MHD_Connection* connection, void** socketContext,
                      MHD_ConnectionNotificationCode code) {
  auto& state = *static_cast<ServerState*>(cls);
  std::lock_guard lock(state.mutex);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* open = new Connection;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    open->fd = info != nullptr ? info->connect_fd : -1;
    open->since = Clock::now();
    *socketContext = open;
    if (open->fd >= 0) state.connections[open->fd] = open;
  } else {
    auto* open = static_cast<Connection*>(*socketContext);
    if (open == nullptr) return;
    state.connections.erase(open->fd);
    delete open;
    *socketContext = nullptr;
  }
}

// The request's headers or query arguments, in order, with their sizes.
struct Values {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t bytes = 0;
};
// Adds one header or query argument, with its sizes, to the Values at `cls`.
MHD_Result CollectValue(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                        size_t valueSize) {
  auto& values = *static_cast<Values*>(cls);
  values.pairs.emplace_back(std::string(key, keySize), value != nullptr ? std::string(value, valueSize) : "");
  values.bytes += keySize + valueSize + 4;  // ": " and CR LF
  return MHD_YES;
}

// The first value of header `name` (any case), or "".
std::string HeaderValue(const Values& headers, std::string_view name) {
  for (const auto& [key, value] : headers.pairs)
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return value;
  return "";
}

// The library's request handler: the request handed to the Service once its headers (and
// any body, dropped) are in, the answer queued with the security headers, the connection's
// phase and request count kept for the watchdog and the per-connection limit.
MHD_Result AnswerRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char* version, const char*, size_t* uploadSize, void** context) {
  auto& state = *static_cast<ServerState*>(cls);
  auto* log = static_cast<RequestLog*>(*context);
  // The first call comes with the headers, then one for each piece of a body (read and
  // dropped: no endpoint takes one), then one without: the answer is queued then, so that
  // the connection may be kept.
  if (log != nullptr && (!log->headersSeen || *uploadSize != 0)) {
    if (!log->headersSeen) {
      std::lock_guard lock(state.mutex);
      const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
      if (info != nullptr && info->socket_context != nullptr)
        static_cast<Connection*>(info->socket_context)->phase = Connection::Phase::Computing;
    }
    log->headersSeen = true;
    *uploadSize = 0;
    return MHD_YES;
  }
  Values headers;
  MHD_get_connection_values_n(connection, MHD_HEADER_KIND, CollectValue, &headers);
  Values query;
  MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, CollectValue, &query);
  ServiceRequest request;
  request.method = method;
  request.path = url;
  request.query = std::move(query.pairs);
  request.host = HeaderValue(headers, "Host");
  request.ifNoneMatch = HeaderValue(headers, "If-None-Match");
  request.accept = HeaderValue(headers, "Accept");
  request.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  if (log != nullptr) {
    log->method = method;
    if (state.options.trustProxy) {
      const std::string forwarded = HeaderValue(headers, "X-Forwarded-For");
      const std::size_t comma = forwarded.rfind(',');
      std::string last = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
      last.erase(0, last.find_first_not_of(' '));
      if (!last.empty()) log->client = Printable(last.substr(0, 64));
    }
  }
  ServiceResponse response;
  const std::size_t requestBytes = std::string_view(method).size() + (log ? log->uri.size() : 0) + 11 + headers.bytes;
  if (requestBytes > state.options.maxHeaderBytes) {
    response.status = 431;
    response.body = std::make_shared<const std::string>("The request line and headers are longer than " +
                                                        std::to_string(state.options.maxHeaderBytes) + " bytes.\n");
  } else if (std::string_view(version) == "HTTP/1.1" && HeaderValue(headers, "Host").empty() &&
             std::none_of(headers.pairs.begin(), headers.pairs.end(),
                          [](const auto& h) { return h.first.size() == 4 && strncasecmp(h.first.c_str(), "host", 4) == 0; })) {
    response.status = 400;  // RFC 9112, 3.2: an HTTP/1.1 request names its host
    response.body = std::make_shared<const std::string>("An HTTP/1.1 request needs a Host header.\n");
  } else {
    response = state.service->Respond(request);
  }
  const std::string& body = response.body ? *response.body : std::string();
  MHD_Response* reply = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                       MHD_RESPMEM_MUST_COPY);
  if (reply == nullptr) return MHD_NO;
  MHD_add_response_header(reply, "Content-Type", response.contentType.c_str());
  for (const auto& [name, value] : SecurityHeaders()) MHD_add_response_header(reply, name.c_str(), value.c_str());
  for (const auto& [name, value] : response.headers) MHD_add_response_header(reply, name.c_str(), value.c_str());
  {
    std::lock_guard lock(state.mutex);
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info != nullptr && info->socket_context != nullptr) {
      auto* open = static_cast<Connection*>(info->socket_context);
      open->phase = Connection::Phase::Writing;
      open->since = Clock::now();
      if (++open->requests >= state.options.requestsPerConnection)
        MHD_add_response_header(reply, "Connection", "close");
    }
  }
  if (log != nullptr) {
    log->status = response.status;
    log->bytes = std::string_view(method) == "HEAD" ? 0 : body.size();
  }
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
  MHD_destroy_response(reply);
  return queued;
}

// Shuts the sockets of connections past their deadline, every quarter second, until `stop`.
void Watchdog(ServerState& state, const std::atomic<bool>& stop) {
  while (!stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(state.mutex);
    for (const auto& [fd, open] : state.connections) {
      if (open->phase == Connection::Phase::Computing) continue;
      const auto limit = std::chrono::seconds(open->phase == Connection::Phase::Writing
                                                  ? state.options.writeTimeoutSeconds
                                                  : state.options.requestDeadlineSeconds);
      if (now - open->since > limit) shutdown(fd, SHUT_RDWR);
    }
  }
}

// The socket address of "ADDRESS:PORT", "PORT" or "[V6ADDRESS]:PORT"; false when it is none.
bool ListenAddress(const std::string& text, sockaddr_storage& address, socklen_t& length) {
  std::string host = "127.0.0.1";
  std::string port = text;
  if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long number = std::stoul(port);
  if (number > 65535) return false;
  address = {};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<std::uint16_t>(number));
    length = sizeof v6;
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6.sin6_addr) == 1;
  }
  auto& v4 = reinterpret_cast<sockaddr_in&>(address);
  v4.sin_family = AF_INET;
  v4.sin_port = htons(static_cast<std::uint16_t>(number));
  length = sizeof v4;
  return inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1;
}

// Reads the options after the program's name; nullopt after printing the fault (or help).
std::optional<ServeOptions> ReadServeOptions(int argc, char** argv, const std::string& program, int& status) {
  ServeOptions options;
  CLI::App app("The subscription service: the day calendar, its feed and a page over HTTP.", program);
  std::string listen;
  app.add_option("--serve", listen, "[ADDRESS:]PORT to listen on (default 127.0.0.1:8080)")->expected(0, 1);
  app.add_option("--names", options.data.namesFile, "the name file");
  app.add_option("--table", options.data.tableFile, "the intercalary-month table");
  app.add_option("--places", options.data.placesFile, "the places file");
  app.add_option("--max-connections", options.maxConnections, "connections at once (1024)")->check(CLI::Range(1u, 100000u));
  app.add_option("--max-header-bytes", options.maxHeaderBytes, "request line and headers (8192)")->check(CLI::Range(512u, 1048576u));
  app.add_option("--requests-per-connection", options.requestsPerConnection, "then closed (100)")->check(CLI::Range(1u, 1000000u));
  app.add_option("--read-timeout", options.readTimeoutSeconds, "seconds without a byte (5)")->check(CLI::Range(1u, 3600u));
  app.add_option("--write-timeout", options.writeTimeoutSeconds, "seconds to take an answer (10)")->check(CLI::Range(1u, 3600u));
  app.add_option("--request-deadline", options.requestDeadlineSeconds, "seconds for a whole request (7)")->check(CLI::Range(1u, 3600u));
  app.add_option("--max-months", options.limits.maxMonths, "lunar months of days a request (25)")->check(CLI::Range(1, 99));
  app.add_option("--cache-bytes", options.limits.cacheBytes, "bytes of answers kept (67108864)");
  app.add_option("--threads", options.threads, "threads answering (one a core)")->check(CLI::Range(0u, 256u));
  app.add_flag("--trust-proxy", options.trustProxy, "the client from X-Forwarded-For");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    status = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    status = 2;
    return std::nullopt;
  }
  if (!listen.empty()) options.listen = listen;
  return options;
}

// The daemon listening on `address` with the options of `state`: a pool of threads on
// epoll, the connection limit, the idle timeout, the memory of a connection, and the hooks
// above. Null when it cannot start (the address taken or not the host's).
MHD_Daemon* StartDaemon(ServerState& state, sockaddr_storage& address) {
  const ServeOptions* options = &state.options;
  const unsigned threads = options->threads != 0 ? options->threads
                                                 : std::max(4u, std::thread::hardware_concurrency());
  // The memory of one connection holds its request line, headers and the answer's headers;
  // the exact limit is checked in AnswerRequest, this bounds what is read before it.
  const std::size_t connectionMemory = 2 * options->maxHeaderBytes + 16384;
  return MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC, 0, nullptr, nullptr, AnswerRequest, &state,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
      MHD_OPTION_THREAD_POOL_SIZE, threads,
      MHD_OPTION_CONNECTION_LIMIT, options->maxConnections,
      MHD_OPTION_CONNECTION_TIMEOUT, options->readTimeoutSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory,
      MHD_OPTION_URI_LOG_CALLBACK, UriLog, &state,
      MHD_OPTION_NOTIFY_COMPLETED, Completed, &state,
      MHD_OPTION_NOTIFY_CONNECTION, ConnectionNotice, &state,
      MHD_OPTION_UNESCAPE_CALLBACK, Unescape, nullptr,
      MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,
      MHD_OPTION_END);
}

// Waits for the signals in `signals` (blocked in every thread): SIGHUP reloads the data of
// `edition` into `service` (a failed reload logged, the old data kept); SIGTERM or SIGINT
// returns.
void ServeSignals(ServerState& state, Service& service, const Edition& edition, const sigset_t& signals) {
  for (;;) {
    int received = 0;
    if (sigwait(&signals, &received) != 0) continue;
    if (received != SIGHUP) break;
    DataLoad reload = LoadServiceData(edition, state.options.data);
    if (!reload.data) {
      LogLine(state, UtcNow() + " reload failed, the data loaded before kept: " + reload.fault);
      continue;
    }
    LogLine(state, UtcNow() + " reloaded (" + reload.data->description + ")");
    service.Replace(std::move(reload.data));
  }
}

}  // namespace

// Any argument before "--" that is --serve or --serve=VALUE.
bool WantsServe(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") return false;
    if (argument == "--serve" || argument.starts_with("--serve=")) return true;
  }
  return false;
}

int RunServe(int argc, char** argv, const Edition& edition) {
  const std::string program(edition.programName);
  int status = 0;
  std::optional<ServeOptions> options = ReadServeOptions(argc, argv, program, status);
  if (!options) return status;
  sockaddr_storage address{};
  socklen_t addressLength = 0;
  if (!ListenAddress(options->listen, address, addressLength)) {
    std::fprintf(stderr, "%s: --serve: \"%s\" is not [ADDRESS:]PORT (127.0.0.1:8080, [::1]:8080)\n",
                 program.c_str(), options->listen.c_str());
    return 2;
  }
  // The signals are taken by this thread alone (sigwait), never by the daemon's threads.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  DataLoad load = LoadServiceData(edition, options->data);
  if (!load.data) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), load.fault.c_str());
    return 1;
  }
  Service service(load.data, options->limits);
  ServerState state;
  state.options = *options;
  state.service = &service;
  MHD_Daemon* daemon = StartDaemon(state, address);
  if (daemon == nullptr) {
    std::fprintf(stderr, "%s: --serve: cannot listen on %s\n", program.c_str(), options->listen.c_str());
    return 1;
  }
  LogLine(state, UtcNow() + " listening on " + options->listen + " (" + load.data->description + ")");
  std::atomic<bool> stop{false};
  std::thread watchdog(Watchdog, std::ref(state), std::cref(stop));
  ServeSignals(state, service, edition, signals);
  // No new connection; the requests in progress get 5 s to finish.
  const MHD_socket listening = MHD_quiesce_daemon(daemon);
  {
    std::unique_lock lock(state.mutex);
    state.idle.wait_for(lock, std::chrono::seconds(5), [&state] { return state.inFlight == 0; });
  }
  stop = true;
  watchdog.join();
  MHD_stop_daemon(daemon);
  if (listening != MHD_INVALID_SOCKET) close(listening);
  LogLine(state, UtcNow() + " stopped");
  return 0;
}

}  // namespace tithi::server

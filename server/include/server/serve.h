// `tithi --serve [ADDRESS:]PORT`: the subscription service over HTTP/1.1.
//
// The HTTP library is libmicrohttpd, chosen by measuring it against cpp-httplib 0.11 with a
// client that sends one byte a second and a second client asking /health twice a second:
// cpp-httplib (its default pool of 14 workers, a 5 s receive timeout) never dropped the slow
// client (held over 25 s: each byte restarts the timeout), and with 300 such clients 7 of 10
// normal requests found no free worker within 3 s; libmicrohttpd (epoll, a pool of 4
// threads) held 600 slow clients with 5 threads and served every normal request meanwhile
// (0.5 ms at most). Its idle timeout does not drop a byte-a-second client either, so the
// service adds a whole-request deadline: a watchdog shuts the socket of a connection whose
// request has not arrived in full within the deadline (the client then notices at its next
// byte: 10.0 s after connecting with a deadline of 8 s, 9.0 s with the default of 7 s).
#pragma once

#include "app/edition.h"

namespace tithi::server {

// Runs the service with the options of argv (--serve and those after it) until SIGTERM or
// SIGINT; SIGHUP reloads the data files. Returns the exit status: 0 after a clean stop, 1
// when the data cannot be loaded or the address cannot be bound, 2 for a bad option.
int RunServe(int argc, char** argv, const Edition& edition);

// Whether the arguments ask for the service (an argument "--serve" or "--serve=...").
bool WantsServe(int argc, const char* const* argv);

}  // namespace tithi::server

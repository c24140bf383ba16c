#pragma once
// The HTTP methods, shared by the host's web server (which reads all four)
// and the web services' client (which sends GET and POST).

#include <cstdint>

enum HttpMethod : int32_t {
    HTTP_GET = 0,
    HTTP_POST = 1,
    HTTP_HEAD = 2,
    HTTP_OTHER = 3,
};

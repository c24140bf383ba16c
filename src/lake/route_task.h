#pragma once
// Route requests. A human posts a route request (message type 1) to the
// lake; the lake starts one route task per request, whose thread searches a
// route across the ice and answers the requester (type 2) with a waypoint
// list, then tells the lake (type 0) that the task can be freed.

#include <cstdint>

class List;
class lake;
class ThreadTask;

// Route task arguments.
constexpr int32_t ROUTE_ARG_LAKE = 0;
constexpr int32_t ROUTE_ARG_FROM_X = 1;
constexpr int32_t ROUTE_ARG_FROM_Y = 2;
constexpr int32_t ROUTE_ARG_TO_X = 3;
constexpr int32_t ROUTE_ARG_TO_Y = 4;
constexpr int32_t ROUTE_ARG_REQUESTER = 5;
constexpr int32_t ROUTE_ARG_TAG = 6;
constexpr int32_t ROUTE_ARG_IGNORE_HOLE = 7;
constexpr int32_t ROUTE_ARG_DETOUR = 8;

// Router message types of the route protocol.
constexpr int32_t ROUTE_MSG_TASK_DONE = 0;
constexpr int32_t ROUTE_MSG_REQUEST = 1;
constexpr int32_t ROUTE_MSG_ANSWER = 2;

// A route task for a request: [from x, from y, to x, to y, requester id,
// request tag, hole to ignore, detour allowed]. Not started.
ThreadTask* route_task_create(lake* target, const int32_t request[8]);
// The task's thread: finds the route, answers, reports itself done. 0.
int32_t route_task_body(ThreadTask* task);
// Posts a route answer from the lake: the request tag and the waypoint list
// (null for no route), which passes to the requester.
void route_post_answer(lake* from, int32_t requester, int32_t tag, List* waypoints);
// Frees every waypoint of a route list, then the list; null does nothing.
void delete_list_and_items(List* list);

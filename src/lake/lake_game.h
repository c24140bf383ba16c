#pragma once
// What the lake asks of the game it belongs to. The game implements it and
// hands itself over when it binds the lake (lake_attach_current_game); the
// lake reads nothing else of the session.

#include <cstdint>
#include <vector>

struct WeatherState;

class LakeGame {
public:
    virtual ~LakeGame() = default;
    // The weather of the game now; never null.
    virtual const WeatherState* lakeWeather() const = 0;
    // The cloudiness of the first queued weather change and the milliseconds
    // until it comes; false when none is queued or its timer is not running.
    virtual bool nextCloudChange(int32_t* cloudiness, int32_t* ms) const = 0;
    virtual int32_t lakeGameType() const = 0;
    // The start place the game started from.
    virtual int32_t lakeStartPlace() const = 0;
    virtual double lakeHourOfDay() const = 0;
    // How many people stand on the own start place.
    virtual int32_t peopleOnStartPlace() = 0;
    // The animation states of the people within halfSize of a point; their
    // number.
    virtual int32_t peopleStatesNear(int32_t x, int32_t y, int32_t halfSize,
                                     std::vector<int32_t>* states) = 0;
    // The four corners (x, z going round) of the area active now in an area
    // game; false when there is none.
    virtual bool currentAreaCorners(int32_t corners[4][2]) const = 0;
};

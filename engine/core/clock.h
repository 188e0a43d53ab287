// Wall clocks: the system one, and a manual one that tests advance with the frames.
#pragma once

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01.
    virtual double nowMilliseconds() const = 0;
};

class SystemClock final : public Clock {
  public:
    double nowMilliseconds() const override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double startMs = 1.7e12) : now_(startMs) {}
    double nowMilliseconds() const override { return now_; }
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }

  private:
    double now_;
};

// Frame time of the running world. Game logic reads time only from here or the world's Clock.
class Time {
  public:
    static float deltaTime();          // scaled frame time in seconds
    static float unscaledDeltaTime();  // frame time before the time scale
    static double time();              // scaled seconds since the world started
    static long long frameCount();
    static float fixedDeltaTime();  // 1/50 s
    static float timeScale();
    static void setTimeScale(float scale);
    // The world's wall clock in milliseconds since 1970 (the injected Clock).
    static double wallMilliseconds();
};

}  // namespace engine

#pragma once
// How formula plots use worker threads, set for as long as it lives: tests and fuzz targets
// force the workers on (or off) for plots of any size.
#include "BandsAhead.h"

class EvaluationThreadingScope {
public:
    EvaluationThreadingScope(int workers, long long minimumSamples) : saved_(surflix::evaluationThreading())
    {
        surflix::evaluationThreading() = {workers, minimumSamples};
    }
    ~EvaluationThreadingScope() { surflix::evaluationThreading() = saved_; }
    EvaluationThreadingScope(const EvaluationThreadingScope&) = delete;
    EvaluationThreadingScope& operator=(const EvaluationThreadingScope&) = delete;

private:
    const surflix::EvaluationThreading saved_;
};

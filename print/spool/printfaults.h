#pragma once

// Failures a test asks the emulated print system to produce: the nth call (from 1) of a kind
// fails, 0 meaning never. The allowance changes the emulated Vexa's unprintable border.
struct PrintFaults
{
    int failCreateDevice = 0;
    int failStartDocument = 0;
    int failBand = 0;
    int allowanceTenths = 508;

    int createDeviceCalls = 0;
    int startDocumentCalls = 0;
    int bandCalls = 0;

    bool failsNow(int failAt, int &calls) { return ++calls == failAt; }
};

#pragma once
// AdRequest: what one advert load asks the network for. Built by AdRequest::Builder; every
// load takes a fresh one. The application asks for nothing in particular (no keywords, test
// devices, targeting or extras); the fields exist so a request can say what it asks for.

#include <map>
#include <string>
#include <vector>

class AdRequest {
public:
    class Builder;

    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;

    /// True when the request asks for nothing in particular.
    bool empty() const { return keywords.empty() && testDevices.empty() && extras.empty(); }
};

class AdRequest::Builder {
public:
    Builder& AddKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    Builder& AddTestDevice(std::string deviceId) {
        request_.testDevices.push_back(std::move(deviceId));
        return *this;
    }
    Builder& AddExtra(std::string key, std::string value) {
        request_.extras[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

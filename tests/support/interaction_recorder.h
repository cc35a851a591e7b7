#pragma once
// A stand-in for the modal interactions: while it lives, message boxes and dialogs are recorded
// instead of shown, and dialogs answer from scripted queues (an empty queue answers "cancel").
#include <deque>
#include <optional>
#include <vector>

#include "platform/gui/interactions.h"

class InteractionRecorder final : public GuiInteractions {
 public:
  struct Message {
    Text text;
    int style;
    Text title;
  };
  struct FileRequest {
    Text filter;
    Text fileName;  // what the dialog showed at first
  };

  void ShowMessage(const Text& text, int style, const Text& title) override {
    messages.push_back({text, style, title});
  }
  std::optional<Text> ChooseFileToOpen(const Text& filter, const Text& fileName) override {
    fileRequests.push_back({filter, fileName});
    return Next(fileAnswers);
  }
  std::optional<ColourValue> ChooseColour(ColourValue initial) override {
    colourRequests.push_back(initial);
    return Next(colourAnswers);
  }
  void OpenWebAddress(const Text& address) override {
    openedAddresses.push_back({address, messages.size()});
  }

  std::vector<Message> messages;
  std::vector<FileRequest> fileRequests;
  std::vector<ColourValue> colourRequests;
  struct OpenedAddress {
    Text address;
    std::size_t messagesBefore;  // how many message boxes had been closed by then
  };
  std::vector<OpenedAddress> openedAddresses;
  std::deque<std::optional<Text>> fileAnswers;  // nullopt: the user cancels
  std::deque<std::optional<ColourValue>> colourAnswers;

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  ScopedInteractions installed_{*this};
};

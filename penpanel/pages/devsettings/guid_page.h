#pragma once
// The feature guide: an overlay over the main window that walks through
// five features, one step at a time, with an animation and a short text.

#include "penpanel/base/cmd_msg_handler.h"

#include <QBuffer>
#include <QByteArray>
#include <QMovie>
#include <QString>
#include <QWidget>

class QLabel;

namespace penpanel {

class ZBoxUI;
class ZButton;
class ZHBoxUI;
class ZControlUI;
class ZLabelUI;
class ZOptionUI;
class ZVBoxUI;

// Plays a GIF held in memory.
class ZGifPlayer {
 public:
  ZGifPlayer();
  ~ZGifPlayer();
  ZGifPlayer(const ZGifPlayer&) = delete;
  ZGifPlayer& operator=(const ZGifPlayer&) = delete;
  // Reads a resource-pack entry; false (and the movie stopped) when it is missing.
  bool Load(const QString& path);
  void Play(QLabel* label);
  // Holds a running animation while nobody can see it, and lets it go on again.
  void Hold(bool hold);
  QMovie& Movie() { return m_Movie; }

 private:
  void Reset();
  bool m_Held = false;
  QByteArray m_Bytes;
  QBuffer m_Buffer;
  QMovie m_Movie;
};

class GuidPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // Made on the first call, the size of `owner` (the application's main
  // window) that it covers.
  static GuidPage* GetInstance(const QWidget& owner);
  static GuidPage* Existing();
  explicit GuidPage(const QWidget& owner, QWidget* parent = nullptr);
  ~GuidPage() override;

  void ShowGuide();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  // The selected step's name (empty before the first) and the next one.
  QString CurrentStep() const { return m_Current; }
  QLabel* GifLabel() const { return m_Gif; }
  ZGifPlayer& Player() { return m_Player; }

 public slots:
  void OnBtnClicked(ZButton* button);
  void OnSelectChanged(ZOptionUI* option);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void InitUI();
  ZControlUI* CreateContent();
  ZVBoxUI* CreateStepList();
  ZVBoxUI* CreateShowArea();
  ZOptionUI* CreateStepOption(const QString& name, const QString& text);
  ZLabelUI* CreateDescLabel(const QString& text, QRgb color, int font, int minHeight);
  void FitNextButton(ZButton* button);

  ZVBoxUI* m_Card = nullptr;
  ZHBoxUI* m_Row = nullptr;
  ZVBoxUI* m_Area = nullptr;
  ZLabelUI* m_Holder = nullptr;
  QLabel* m_Gif = nullptr;
  ZVBoxUI* m_Desc = nullptr;
  QString m_Next;
  QString m_Current;
  QString m_Group;
  ZGifPlayer m_Player;
};

}  // namespace penpanel

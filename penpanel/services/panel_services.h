#pragma once
// What Penpanel's parts are given instead of reaching for process-wide
// objects: one reference per service, built by the application's start-up
// (penpanel/app/app_services.h) in the order of the members below and ended in
// reverse. A page takes the struct (or the members it uses) in its
// constructor. Header only: the services' own headers are included where a
// member is used.

namespace penpanel {

class ZLogFile;
class ZResPack;
class PanelModel;
class ZLocalMail;
class ZUser;
class ZDownLoader;
class ZNetImgDownLoadCenter;
class IDesktop;

struct PanelServices {
  // The run's log file (opened by the start-up before anything else writes).
  ZLogFile& log;
  // Res.rs: skins, pictures, the application configuration and languages.
  ZResPack& resPack;
  // data.rs: device descriptions, default EKeySetting.dt, keyboards.
  ZResPack& dataPack;
  // The current device, the express-key document, device descriptions and Setting.json.
  PanelModel& model;
  // The local mail client: Penpanel's mailbox and the sends to Penhost and Penfetch.
  ZLocalMail& mail;
  // The background worker: update and plug-in queries, Pencheck, mail waiting for a peer.
  ZUser& user;
  // Downloads (updates, plug-ins).
  ZDownLoader& downloader;
  // The advertisement pictures' download center.
  ZNetImgDownLoadCenter& pictures;
  // File choosers, opening an address, a picture of the screens: what a test answers instead of a user.
  IDesktop& desktop;
};

}  // namespace penpanel

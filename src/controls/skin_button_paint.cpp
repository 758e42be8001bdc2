// How CSkinButton paints itself: the owner-draw entry and its steps.
#include "controls/skin_button.h"

// Records the state first, because the painting steps read the members as well as their arguments.
// Then it paints from back to front: background, edges, image, caption, focus rectangle. Two
// rectangles carry results between steps: PaintFace may shrink work, and the image step takes its
// space out of captionRect before the caption is laid out.
void CSkinButton::DrawItem(DRAWITEMSTRUCT* item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return;
  if (m_bCheckMode) {
    // A checked button looks pressed even when the mouse is not holding it down.
    m_bPressed = (item->itemState & ODS_SELECTED) || m_nCheckState != 0;
  } else {
    m_bPressed = (item->itemState & ODS_SELECTED) != 0;
    if (m_hPopupMenu && m_bMenuOpen) m_bPressed = TRUE;
  }
  m_bFocused = (item->itemState & ODS_FOCUS) != 0;
  m_bDisabled = (item->itemState & ODS_DISABLED) != 0;

  CRect work = item->rcItem;
  dc->SetBkMode(TRANSPARENT);
  if (m_bTransparent)
    PaintBackdrop(dc);
  else
    PaintFace(dc, &work);
  PaintEdges(dc, &work);

  CString caption;
  GetWindowText(caption);
  CRect captionRect = item->rcItem;
  BOOL hasCaption = !caption.IsEmpty();
  // Image and caption are placed within the full item rectangle.
  if (m_icons[0].hIcon) PaintIcon(dc, hasCaption, &item->rcItem, &captionRect, m_bPressed, m_bDisabled);
  if (m_bitmaps[0].hBitmap) {
    // Blitting a monochrome mask to a colour DC turns its 1 bits into the background colour. They
    // must come out white so that the AND in PaintBitmap leaves the transparent pixels alone.
    dc->SetBkColor(RGB(255, 255, 255));
    PaintBitmap(dc, hasCaption, &item->rcItem, &captionRect, m_bPressed, m_bDisabled);
  }
  if (hasCaption) PaintCaption(dc, caption, &item->rcItem, &captionRect, m_bPressed, m_bDisabled);

  // Flat buttons show focus by colour unless m_bFlatFocusRect is set. For an 80 by 24 item whose
  // face drew the black frame, work is (1, 1, 79, 23) and the focus rectangle (4, 4, 76, 20).
  if ((!m_bFlat || m_bFlatFocusRect) && m_bFocused) {
    CRect focus = work;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
}

void CSkinButton::PaintBackdrop(CDC* dc) {
  HWND parent = ::GetParent(m_hWnd);
  CClientDC parentDc(CWnd::FromHandle(parent));
  CRect client;
  GetClientRect(&client);
  CRect place;
  GetWindowRect(&place);
  if (parent) CWnd::FromHandle(parent)->ScreenToClient(&place);
  const int w = client.Width();
  const int h = client.Height();
  // The parent's pixels under the button are copied once and reused while the DC exists. After the
  // first paint that area shows the button itself, so grabbing it on each paint could copy the
  // button's own picture into its background.
  if (!m_dcBackdrop.GetSafeHdc()) {
    if (!m_dcBackdrop.CreateCompatibleDC(&parentDc)) return;
    m_bmpBackdrop.CreateCompatibleBitmap(&parentDc, w, h);
    m_pOldBackdropBmp = m_dcBackdrop.SelectObject(m_bmpBackdrop.GetSafeHandle());
    m_dcBackdrop.BitBlt(0, 0, w, h, &parentDc, place.left, place.top, SRCCOPY);
  }
  dc->BitBlt(0, 0, w, h, &m_dcBackdrop, 0, 0, SRCCOPY);
}

void CSkinButton::PaintFace(CDC* dc, CRect* rect) {
  // The black frame takes one pixel per side, and the caller's rectangle shrinks with it so that
  // the face, edges and focus rectangle stay inside.
  if (!m_bFlat && (m_bFocused || m_bDefault)) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(rect, &black);
    rect->DeflateRect(1, 1);
  }
  // Hover or press wins over focus, and focus over normal. PaintCaption picks its text colour in
  // the same order, so the two must change together.
  COLORREF face = m_crPalette[kFaceNormal];
  if (m_bHover || m_bPressed)
    face = m_crPalette[kFaceHot];
  else if (m_bFocused)
    face = m_crPalette[kFaceFocus];
  CBrush brush(face);
  dc->FillRect(rect, &brush);
}

void CSkinButton::PaintEdges(CDC* dc, CRect* rect) {
  const CRect& r = *rect;
  if (m_bPressed) {
    if (m_bFlat) {
      // Shadow at the top left looks sunken; the hover case below swaps the two colours to look
      // raised.
      if (m_bBorder) dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      dc->FrameRect(rect, &shadow);
    }
    return;
  }
  if (m_bFlat) {
    if (m_bHover && m_bBorder)
      dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    return;
  }
  // LineTo leaves out its end point, hence the ends one pixel beyond the edge. In an 80 by 24
  // rectangle, highlight fills column 0 and row 0, light column 1 and row 1, dark shadow row 23
  // and column 79, shadow row 22 and column 78. The dark pens come later and so take the shared
  // corners.
  CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
  CPen darkShadow(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = dc->SelectObject(highlight.GetSafeHandle());
  dc->MoveTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
  dc->LineTo(r.right, r.top);
  dc->SelectObject(light.GetSafeHandle());
  dc->MoveTo(r.left + 1, r.bottom - 1);
  dc->LineTo(r.left + 1, r.top + 1);
  dc->LineTo(r.right, r.top + 1);
  dc->SelectObject(darkShadow.GetSafeHandle());
  dc->MoveTo(r.left, r.bottom - 1);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.right - 1, r.top - 1);
  dc->SelectObject(shadow.GetSafeHandle());
  dc->MoveTo(r.left + 1, r.bottom - 2);
  dc->LineTo(r.right - 2, r.bottom - 2);
  dc->LineTo(r.right - 2, r.top);
  // The local pens are destroyed on return, so none may still be selected in the DC.
  dc->SelectObject(old);
}

// Sets where the image starts and cuts its space out of captionRect. Just the left and top of
// imageRect are fitted to the image; right and bottom still come from the item.
void CSkinButton::PlaceImage(BOOL hasCaption, const RECT* itemRect, CRect* captionRect, BOOL pressed,
                             DWORD imageWidth, DWORD imageHeight, CRect* imageRect) {
  *imageRect = *itemRect;
  const int width = imageRect->Width();
  const int height = imageRect->Height();
  const int iw = static_cast<int>(imageWidth);
  const int ih = static_cast<int>(imageHeight);
  switch (m_nAlign) {
    case kImageLeft:
      if (!hasCaption) {
        imageRect->left += (width - iw) / 2;
      } else {
        // With a 100 by 30 item, a 16 by 16 image and margin 3, the image starts at (3, 7) and the
        // caption at x = 19.
        imageRect->left += m_ptImageMargin.x;
        captionRect->left += iw + m_ptImageMargin.x;
      }
      imageRect->top += (height - ih) / 2;
      break;
    case kImageAbove:
      imageRect->left += (width - iw) / 2;
      if (hasCaption) {
        imageRect->top = m_ptImageMargin.y;
        captionRect->top += ih;
      } else {
        imageRect->top += (height - ih) / 2;
      }
      break;
    case kImageRight:
      if (!hasCaption) {
        imageRect->left += (width - iw) / 2;
      } else {
        CRect client;
        GetClientRect(&client);
        // The right side is set before the left because Width() depends on both. At width 100,
        // image 16 and margin 3, the caption spans 3 to 81 and the image starts at 81.
        captionRect->right = captionRect->Width() - iw - m_ptImageMargin.x;
        captionRect->left = m_ptImageMargin.x;
        imageRect->left = client.right - m_ptImageMargin.x - iw;
        imageRect->top += (height - ih) / 2;
      }
      break;
    default:
      break;
  }
  // PaintCaption applies the same shift, so image and caption move together. Check mode skips it,
  // or a checked button would stay displaced.
  if (pressed && !m_bCheckMode) imageRect->OffsetRect(m_ptPressShift);
}

void CSkinButton::PaintIcon(CDC* dc, BOOL hasCaption, const RECT* itemRect, CRect* captionRect, BOOL pressed,
                            BOOL disabled) {
  // Slot 1 is the normal icon and slot 0 the hot one, which also serves when slot 1 is empty. In
  // check mode hovering does not switch icons; being pressed or checked does.
  int index = (!pressed && (m_bCheckMode || !m_bHover) && m_icons[1].hIcon) ? 1 : 0;
  const ButtonIcon& icon = m_icons[index];
  CRect imageRect;
  PlaceImage(hasCaption, itemRect, captionRect, pressed, icon.cx, icon.cy, &imageRect);
  ::DrawStateA(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon.hIcon), 0, imageRect.left,
               imageRect.top, imageRect.Width(), imageRect.Height(), DST_ICON | (disabled ? DSS_DISABLED : 0));
}

void CSkinButton::PaintBitmap(CDC* dc, BOOL hasCaption, const RECT* itemRect, CRect* captionRect, BOOL pressed,
                              BOOL disabled) {
  int index = (!pressed && (m_bCheckMode || !m_bHover) && m_bitmaps[1].hBitmap) ? 1 : 0;
  const ButtonBitmap& b = m_bitmaps[index];
  const int cx = static_cast<int>(b.cx);
  const int cy = static_cast<int>(b.cy);
  CRect imageRect;
  PlaceImage(hasCaption, itemRect, captionRect, pressed, b.cx, b.cy, &imageRect);

  CDC colourDc;
  CDC maskDc;
  if (!colourDc.CreateCompatibleDC(dc) || !maskDc.CreateCompatibleDC(nullptr)) return;
  HGDIOBJ oldColour = colourDc.SelectObject(static_cast<HGDIOBJ>(b.hBitmap));
  HGDIOBJ oldMask = maskDc.SelectObject(static_cast<HGDIOBJ>(b.hMask));

  if (disabled && m_bEmbossDisabled) {
    // The image is first composed on white, so that DrawState gets a whole bitmap with a plain
    // background to turn into the disabled look.
    CDC composeDc;
    CBitmap composed;
    if (composeDc.CreateCompatibleDC(dc) && composed.CreateCompatibleBitmap(dc, cx, cy)) {
      HGDIOBJ oldComposed = composeDc.SelectObject(composed.GetSafeHandle());
      CRect fill(0, 0, imageRect.right + 1, imageRect.bottom + 1);
      CBrush white(RGB(255, 255, 255));
      composeDc.FillRect(&fill, &white);
      COLORREF oldBk = composeDc.SetBkColor(RGB(255, 255, 255));
      // AND blackens the opaque pixels and keeps the rest, then OR adds the image. This needs
      // colour bitmaps that are black wherever the mask is white.
      composeDc.BitBlt(0, 0, cx, cy, &maskDc, 0, 0, SRCAND);
      composeDc.BitBlt(0, 0, cx, cy, &colourDc, 0, 0, SRCPAINT);
      composeDc.SetBkColor(oldBk);
      // A bitmap can be selected into one DC at a time, so it must leave this one before DrawState
      // uses it.
      composeDc.SelectObject(oldComposed);
      composeDc.DeleteDC();
      ::DrawStateA(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(composed.GetSafeHandle()), 0,
                   imageRect.left, imageRect.top, cx, cy, DST_BITMAP | DSS_DISABLED);
    }
    // `composed` is deleted here.
  } else {
    dc->BitBlt(imageRect.left, imageRect.top, cx, cy, &maskDc, 0, 0, SRCAND);
    dc->BitBlt(imageRect.left, imageRect.top, cx, cy, &colourDc, 0, 0, SRCPAINT);
  }

  // The button keeps its bitmaps between paints, so they are released from these temporary DCs.
  maskDc.SelectObject(oldMask);
  colourDc.SelectObject(oldColour);
  // Both DCs are deleted with their objects.
}

void CSkinButton::PaintCaption(CDC* dc, LPCSTR text, const RECT*, CRect* captionRect, BOOL pressed, BOOL disabled) {
  if (pressed && !m_bCheckMode) captionRect->OffsetRect(m_ptPressShift);
  const CRect frame = *captionRect;
  // DT_CALCRECT draws nothing and shrinks captionRect to the wrapped text; frame keeps the
  // available area for centring. A 41 by 13 text in an 81 by 30 frame moves by (20, 8).
  dc->DrawText(text, -1, captionRect, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  captionRect->OffsetRect((frame.Width() - captionRect->Width()) / 2, (frame.Height() - captionRect->Height()) / 2);
  dc->SetBkMode(TRANSPARENT);
  if (disabled) {
    // The highlight copy goes down first, one pixel lower and to the right, and the shadow text
    // over it gives an etched look. Drawn the other way round, the highlight would cover the text.
    captionRect->OffsetRect(1, 1);
    dc->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(text, -1, captionRect, DT_WORDBREAK | DT_CENTER);
    captionRect->OffsetRect(-1, -1);
    dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
    dc->DrawText(text, -1, captionRect, DT_WORDBREAK | DT_CENTER);
    return;
  }
  int textIndex = kTextNormal;
  int faceIndex = kFaceNormal;
  if (m_bHover || pressed) {
    textIndex = kTextHot;
    faceIndex = kFaceHot;
  } else if (m_bFocused) {
    textIndex = kTextFocus;
    faceIndex = kFaceFocus;
  }
  dc->SetTextColor(m_crPalette[textIndex]);
  dc->SetBkColor(m_crPalette[faceIndex]);
  dc->DrawText(text, -1, captionRect, DT_WORDBREAK | DT_CENTER);
}

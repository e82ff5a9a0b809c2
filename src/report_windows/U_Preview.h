#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <optional>

#include "report_engine/document.h"
#include "report_windows/page_view.h"

namespace norva {

class TNumEdit;
class ToolBarButton;
class PageThumbnails;
class PreviewFindBar;

namespace engine {
class Report;
}

// Maximised modal preview of a report: page navigation, the page box, the zoom list, the
// status strip, printing and a pop-up menu with shortcuts.
class TF_Preview : public QDialog {
    Q_OBJECT

  public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    PageView* ppViewer1;
    QWidget* ToolBar1;
    ToolBarButton* B_Sair;
    ToolBarButton* B_Imprime;
    ToolBarButton* B_Exportar;  // the export dialog, for the pages shown
    QWidget* Panel4;
    QWidget* Panel2;
    QLabel* Label2;
    ToolBarButton* SpeedButton3;
    ToolBarButton* SpeedButton4;
    TNumEdit* NumEdit1;
    ToolBarButton* SpeedButton5;
    ToolBarButton* SpeedButton6;
    QWidget* Panel3;
    QLabel* Label3;
    QComboBox* AdrockComboBox1;
    QWidget* Panel5;  // titled by Label5 "Localizar"
    QLabel* Label5;
    PreviewFindBar* FindBar;
    PageThumbnails* Thumbnails;  // beside the viewer
    QWidget* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    // Fills the report and shows its pages modally; returns when the window closes. Fill
    // errors propagate before the window is shown.
    void Execute(engine::Report& Report);
    // Shows an already filled document modally.
    void Execute(const engine::Document& document);
    // Binds a document without showing the window (the viewer keeps a copy).
    void setDocument(const engine::Document& document);

    // The page box has been entered since the window was last shown.
    bool executed() const { return Executed; }

    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    void B_ExportarClick();
    // The zoom item the next preview of the session opens with (the last one chosen).
    static int sessionZoomItem();
    void SpeedButton1Click();
    void SpeedButton2Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void retranslateUi();
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyZoom(int item);

    std::optional<engine::Document> document_;
    bool Executed = false;
    bool selectingZoom_ = false;
};

}  // namespace norva

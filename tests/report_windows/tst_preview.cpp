#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include "forms/NumEdit.h"
#include "forms/toolbar_button.h"
#include "report_fixture.h"
#include "report_windows/U_Preview.h"
#include "report_windows/page_thumbnails.h"
#include "report_windows/preview_find.h"

using norva::PageView;
using norva::TF_Preview;

class TestPreview : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void pageKeys();
    void pageBoxAndButtons();
    void zoomList_data();
    void zoomList();
    void showKeepsZoomAndResetsExecuted();
    void pageCacheIsBounded();
    void findMovesToThePage();
    void thumbnailsFollowThePage();
    void escClosesTheZoomListFirst();
    void escClosesFromEveryControl_data();
    void escClosesFromEveryControl();

  private:
    // Shows the window at a size where a page at page width scrolls vertically.
    void showPreview(int rows = 20);

    std::unique_ptr<ReportFixture> fixture_;
    std::unique_ptr<TF_Preview> preview_;
};

void TestPreview::init() {
    preview_ = std::make_unique<TF_Preview>();
    // Every test starts from the first zoom item, whatever an earlier one chose.
    preview_->AdrockComboBox1->setCurrentIndex(1);
    preview_->AdrockComboBox1->setCurrentIndex(0);
}

void TestPreview::cleanup() {
    preview_.reset();
    fixture_.reset();
}

void TestPreview::showPreview(int rows) {
    fixture_ = std::make_unique<ReportFixture>(rows);
    preview_->setDocument(fixture_->report().fill());
    preview_->setWindowState(Qt::WindowNoState);
    preview_->resize(800, 600);
    preview_->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview_.get()));
    preview_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview_.get()));
    preview_->NumEdit1->setFocus();
    QTRY_VERIFY(preview_->NumEdit1->hasFocus());
}

// The key table of the page box: Page Up/Down cross page boundaries only at the ends of the
// scroll range, Ctrl alone on Home/End changes pages, the rest only scrolls.
void TestPreview::pageKeys() {
    showPreview();
    PageView* view = preview_->ppViewer1;
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    QCOMPARE(view->pageCount(), 4);
    QVERIFY(v->maximum() > 10 * v->singleStep());
    auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(preview_->NumEdit1, k, m);
    };

    key(Qt::Key_PageDown);
    QCOMPARE(view->absolutePageNo(), 1);
    QCOMPARE(v->value(), 10 * v->singleStep());
    key(Qt::Key_PageUp);
    QCOMPARE(v->value(), 0);
    QCOMPARE(view->absolutePageNo(), 1);

    // Page Up at the top of the first page stays on it and goes to its bottom.
    key(Qt::Key_PageUp);
    QCOMPARE(view->absolutePageNo(), 1);
    QCOMPARE(v->value(), v->maximum());

    // Page Down at the bottom goes to the top of the next page, and back.
    key(Qt::Key_PageDown);
    QCOMPARE(view->absolutePageNo(), 2);
    QCOMPARE(v->value(), 0);
    QCOMPARE(preview_->NumEdit1->Value(), 2.0);
    key(Qt::Key_PageUp);
    QCOMPARE(view->absolutePageNo(), 1);
    QCOMPARE(v->value(), v->maximum());

    key(Qt::Key_Home);
    QCOMPARE(v->value(), 0);
    key(Qt::Key_Down);
    QCOMPARE(v->value(), v->singleStep());
    key(Qt::Key_Up);
    QCOMPARE(v->value(), 0);

    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->absolutePageNo(), 1);
    QCOMPARE(v->value(), v->maximum());
    key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view->absolutePageNo(), 4);
    QCOMPARE(preview_->NumEdit1->Value(), 4.0);
    key(Qt::Key_PageDown);  // at the bottom of the last page: nowhere to go
    QCOMPARE(view->absolutePageNo(), 4);
    key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view->absolutePageNo(), 1);

    // Horizontal arrows need a page wider than the view.
    view->setZoomPercentage(150);
    QVERIFY(h->maximum() > 0);
    key(Qt::Key_Right);
    QCOMPARE(h->value(), h->singleStep());
    key(Qt::Key_Left);
    QCOMPARE(h->value(), 0);
    // Navigation keys do not edit the box.
    QCOMPARE(preview_->NumEdit1->Value(), 1.0);
}

void TestPreview::pageBoxAndButtons() {
    showPreview();
    PageView* view = preview_->ppViewer1;
    QVERIFY(preview_->executed());  // the box got the focus

    preview_->NumEdit1->selectAll();
    QTest::keyClicks(preview_->NumEdit1, QStringLiteral("3"));
    QTest::keyClick(preview_->NumEdit1, Qt::Key_Return);
    QCOMPARE(view->absolutePageNo(), 3);
    QCOMPARE(preview_->NumEdit1->Value(), 3.0);
    QVERIFY(preview_->L_Status->text().contains(QLatin1String("3")));

    preview_->SpeedButton6->click();
    QCOMPARE(view->absolutePageNo(), 4);
    QCOMPARE(preview_->NumEdit1->Value(), 4.0);
    preview_->SpeedButton4->click();
    QCOMPARE(view->absolutePageNo(), 3);
    preview_->SpeedButton3->click();
    QCOMPARE(view->absolutePageNo(), 1);
    preview_->SpeedButton5->click();
    QCOMPARE(view->absolutePageNo(), 2);

    // A number past the last page shows the last one; the box follows the viewer.
    preview_->NumEdit1->setFocus();
    preview_->NumEdit1->selectAll();
    QTest::keyClicks(preview_->NumEdit1, QStringLiteral("99"));
    QTest::keyClick(preview_->NumEdit1, Qt::Key_Return);
    QCOMPARE(view->absolutePageNo(), 4);
    QCOMPARE(preview_->NumEdit1->Value(), 4.0);

    // Ctrl+G focuses the page box, Ctrl+Z the zoom list, Esc closes.
    preview_->AdrockComboBox1->setFocus();
    QTRY_VERIFY(preview_->AdrockComboBox1->hasFocus());
    QTest::keyClick(preview_.get(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(preview_->NumEdit1->hasFocus());
    QTest::keyClick(preview_.get(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(preview_->AdrockComboBox1->hasFocus());
    QTest::keyClick(preview_->AdrockComboBox1, Qt::Key_Escape);
    QTRY_VERIFY(!preview_->isVisible());
}

void TestPreview::zoomList_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percent");
    const int pct = int(PageView::ZoomSetting::Percentage);
    QTest::newRow("Largura da Página") << 0 << int(PageView::ZoomSetting::PageWidth) << 0;
    QTest::newRow("Página Inteira") << 1 << int(PageView::ZoomSetting::WholePage) << 0;
    QTest::newRow("Tamanho Normal") << 2 << pct << 100;
    QTest::newRow("10%") << 3 << pct << 10;
    QTest::newRow("25%") << 4 << pct << 25;
    QTest::newRow("50%") << 5 << pct << 50;
    QTest::newRow("75%") << 6 << pct << 75;
    QTest::newRow("100%") << 7 << pct << 100;
    QTest::newRow("150%") << 8 << pct << 150;
}

void TestPreview::zoomList() {
    QFETCH(int, index);
    QFETCH(int, setting);
    QFETCH(int, percent);
    showPreview();
    PageView* view = preview_->ppViewer1;
    QCOMPARE(preview_->AdrockComboBox1->count(), 9);
    // Start from a zoom none of the items gives, so every item visibly changes it.
    preview_->AdrockComboBox1->setCurrentIndex(index == 0 ? 1 : 0);
    view->setZoomPercentage(33);
    preview_->AdrockComboBox1->setFocus();
    QTRY_VERIFY(preview_->AdrockComboBox1->hasFocus());
    preview_->AdrockComboBox1->setCurrentIndex(index);
    QCOMPARE(int(view->zoomSetting()), setting);
    const QSize vp = view->viewport()->size();
    const double pageW = 210 * 96 / 25.4, pageH = 297 * 96 / 25.4;
    switch (view->zoomSetting()) {
        case PageView::ZoomSetting::PageWidth:
            QCOMPARE(view->effectiveScale(), (vp.width() - 60) / pageW);
            break;
        case PageView::ZoomSetting::WholePage:
            QCOMPARE(view->effectiveScale(),
                     std::min((vp.width() - 60) / pageW, (vp.height() - 60) / pageH));
            break;
        case PageView::ZoomSetting::Percentage:
            QCOMPARE(view->zoomPercentage(), percent);
            QCOMPARE(view->effectiveScale(), percent / 100.0);
            break;
    }
    // The change handler hands the focus to the page box.
    QTRY_VERIFY(preview_->NumEdit1->hasFocus());
}

// The zoom chosen last is the one the next preview of the session opens with; a showing
// starts anew.
void TestPreview::showKeepsZoomAndResetsExecuted() {
    showPreview();
    QVERIFY(preview_->executed());
    preview_->AdrockComboBox1->setCurrentIndex(5);  // 50%
    preview_->hide();
    preview_->NumEdit1->clearFocus();
    preview_->show();
    QCOMPARE(preview_->AdrockComboBox1->currentIndex(), 5);
    QCOMPARE(preview_->ppViewer1->zoomPercentage(), 50);
    QVERIFY(!preview_->executed());

    preview_ = std::make_unique<TF_Preview>();
    showPreview();
    QCOMPARE(preview_->AdrockComboBox1->currentIndex(), 5);
    QCOMPARE(preview_->ppViewer1->zoomSetting(), PageView::ZoomSetting::Percentage);
    QCOMPARE(preview_->ppViewer1->zoomPercentage(), 50);
    QCOMPARE(TF_Preview::sessionZoomItem(), 5);
}

// Paging through a long report keeps a bounded number of rendered pages, and the page
// painted is the one asked for.
void TestPreview::pageCacheIsBounded() {
    showPreview(200);
    PageView* view = preview_->ppViewer1;
    QCOMPARE(view->pageCount(), 40);
    for (int i = 0; i < view->pageCount(); ++i) {
        view->viewport()->repaint();
        view->nextPage();
    }
    QVERIFY(view->cachedPages() > 1);
    QVERIFY(view->cachedPages() <= 12);
    QCOMPARE(view->absolutePageNo(), 40);
    const QImage shot = view->viewport()->grab().toImage();
    QVERIFY(!shot.isNull());
    // The viewer's background differs from the white page in its centre.
    QCOMPARE(shot.pixelColor(shot.width() / 2, PageView::kDeadSpace + 5), QColor(Qt::white));
    QVERIFY(shot.pixelColor(2, 2) != QColor(Qt::white));
}

// A find goes to the page of the hit and marks it there; next and previous go round, and the
// page box and thumbnails follow. Case and accents do not matter.
void TestPreview::findMovesToThePage() {
    showPreview();  // 20 rows, five a page
    norva::PreviewFindBar* bar = preview_->FindBar;
    PageView* view = preview_->ppViewer1;
    auto find = [&](const QString& text, bool backwards = false) {
        bar->edtLocalizar->setFocus();
        bar->edtLocalizar->selectAll();
        QTest::keyClicks(bar->edtLocalizar, text);
        QTest::keyClick(bar->edtLocalizar, Qt::Key_Return,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    };

    find(QStringLiteral("linha 13"));
    QCOMPARE(view->absolutePageNo(), 3);
    QCOMPARE(view->highlightPage(), 2);
    QCOMPARE(preview_->NumEdit1->Value(), 3.0);
    QCOMPARE(preview_->Thumbnails->currentPage(), 3);
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("1 de 1"));
    const QRectF mark = view->highlightViewportRect();
    QVERIFY(!mark.isEmpty());
    QVERIFY(QRectF(view->viewport()->rect()).contains(mark.center()));

    // From page 3, "Linha 1" first finds Linha 11 (rows 1 and 10-19 hold it).
    find(QStringLiteral("Linha 1"));
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("3 de 11"));
    QCOMPARE(view->absolutePageNo(), 3);
    QTest::keyClick(bar->edtLocalizar, Qt::Key_Return);  // Linha 12
    QTest::keyClick(bar->edtLocalizar, Qt::Key_Return);  // Linha 13
    QTest::keyClick(bar->edtLocalizar, Qt::Key_Return);  // Linha 14
    QTest::keyClick(bar->edtLocalizar, Qt::Key_Return);  // Linha 15
    QTest::keyClick(bar->edtLocalizar, Qt::Key_Return);  // Linha 16, on page 4
    QCOMPARE(view->absolutePageNo(), 4);
    bar->btnProximo->click();
    bar->btnProximo->click();
    bar->btnProximo->click();
    bar->btnProximo->click();  // past Linha 19: round to Linha 1
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("1 de 11"));
    QCOMPARE(view->absolutePageNo(), 1);
    bar->btnAnterior->click();  // and back round
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("11 de 11"));
    QCOMPARE(view->absolutePageNo(), 4);

    // Backwards from page 2: the last hit on or before it.
    view->gotoPage(2);
    find(QStringLiteral("LINHA 1"), true);
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("2 de 11"));  // Linha 10
    QCOMPARE(view->absolutePageNo(), 2);

    find(QStringLiteral("relacao"));  // the page header's "Relação", once a page
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("2 de 4"));

    find(QStringLiteral("nada disso"));
    QCOMPARE(bar->lblLocalizar->text(), QStringLiteral("Não encontrado"));
    QCOMPARE(view->highlightPage(), -1);
    QVERIFY(view->highlightViewportRect().isEmpty());
}

// The thumbnails draw only the pages in view, keep the current page selected and in view,
// and a click on one shows its page.
void TestPreview::thumbnailsFollowThePage() {
    showPreview(200);  // 40 pages
    norva::PageThumbnails* thumbs = preview_->Thumbnails;
    QTRY_VERIFY(thumbs->thumbnailModel()->drawnPages() > 0);
    QVERIFY(thumbs->thumbnailModel()->drawnPages() < 20);
    QCOMPARE(thumbs->currentPage(), 1);

    preview_->SpeedButton6->click();
    QCOMPARE(thumbs->currentPage(), 40);
    const QModelIndex last = thumbs->thumbnailModel()->index(39, 0);
    QVERIFY(thumbs->viewport()->rect().intersects(thumbs->visualRect(last)));
    preview_->NumEdit1->selectAll();
    QTest::keyClicks(preview_->NumEdit1, QStringLiteral("25"));
    QTest::keyClick(preview_->NumEdit1, Qt::Key_Return);
    QCOMPARE(thumbs->currentPage(), 25);
    thumbs->viewport()->repaint();
    QVERIFY(thumbs->thumbnailModel()->drawnPages() < 40);

    const QModelIndex index = thumbs->thumbnailModel()->index(23, 0);
    thumbs->scrollTo(index);
    QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, Qt::NoModifier,
                      thumbs->visualRect(index).center());
    QCOMPARE(preview_->ppViewer1->absolutePageNo(), 24);
    QCOMPARE(preview_->NumEdit1->Value(), 24.0);
}

// Esc while the zoom list is dropped down closes the list and leaves the preview open; the
// next Esc closes the preview.
void TestPreview::escClosesTheZoomListFirst() {
    showPreview();
    preview_->AdrockComboBox1->setFocus();
    preview_->AdrockComboBox1->showPopup();
    QTRY_VERIFY(preview_->AdrockComboBox1->view()->isVisible());
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!preview_->AdrockComboBox1->view()->isVisible());
    QVERIFY(preview_->isVisible());
    QCOMPARE(preview_->AdrockComboBox1->currentIndex(), 0);
    QTest::keyClick(preview_->AdrockComboBox1, Qt::Key_Escape);
    QTRY_VERIFY(!preview_->isVisible());
}

// Esc is the window's key wherever the focus is.
void TestPreview::escClosesFromEveryControl_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"NumEdit1", "AdrockComboBox1", "edtLocalizar", "ppViewer1", "Thumbnails"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPreview::escClosesFromEveryControl() {
    QFETCH(QString, control);
    showPreview();
    auto* focus = preview_->findChild<QWidget*>(control);
    QVERIFY(focus);
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
    QTest::keyClick(focus, Qt::Key_Escape);
    QTRY_VERIFY(!preview_->isVisible());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
